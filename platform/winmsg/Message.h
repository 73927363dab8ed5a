#pragma once

#include <cstdint>

// The messages of the Windows window interface that cross to another program's window.
namespace winmsg {

constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_USER = 0x0400;

// Show codes of ShowWindow (and of a program's start).
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MINIMIZE = 6;

enum class Kind : uint32_t {
    Send = 1, // waits for the receiver's answer
    Post = 2, // queued; no answer
    Show = 3, // ShowWindow: wParam is the show code; the answer says whether it was visible
};

struct Message {
    Kind kind = Kind::Send;
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;

    friend bool operator==(const Message&, const Message&) = default;
};

} // namespace winmsg
