#pragma once

#include "winmsg/Message.h"

#include <chrono>
#include <functional>
#include <string>

// The calls that reach another program's window: FindWindow by class name, SendMessage with
// a bounded wait for the answer, PostMessage and ShowWindow. A window is a socket named after
// its class in the user's runtime folder (RuntimeFolder.h), served by a MessageWindow in the
// other program; each call opens one connection, so a program may call from anywhere and
// keeps nothing open.
namespace winmsg {

// A window found by its class; false when there is none.
struct WindowHandle {
    std::string socketPath;
    explicit operator bool() const { return !socketPath.empty(); }
};

// How long SendMessage and ShowWindow wait for the window's answer.
constexpr std::chrono::milliseconds kAnswerTimeout{1000};

// The window registered for the class, when a program of this user serves it now.
WindowHandle FindWindow(const std::string& className);

// Delivers the message and waits for the answer; 0 when the window is gone, belongs to
// another user or does not answer within the timeout (as a failed SendMessage gives 0).
int32_t SendMessage(const WindowHandle& window, uint32_t message, uint32_t wParam, int32_t lParam,
                    std::chrono::milliseconds timeout = kAnswerTimeout);

// Queues the message without waiting for it to be handled; false when it was not delivered.
// The window handles what one program posts and sends in the order it was delivered.
bool PostMessage(const WindowHandle& window, uint32_t message, uint32_t wParam, int32_t lParam);

// Asks the window to take a show state (SW_...); true when it was visible before.
bool ShowWindow(const WindowHandle& window, int showCode,
                std::chrono::milliseconds timeout = kAnswerTimeout);

// The environment variable through which a started program learns the show code of its main
// window (the show code of WinExec), and its reading in that program: SW_SHOWNORMAL when the
// variable is missing or not a number.
constexpr const char* kStartShowCodeVariable = "MELVORA_START_SHOW";
int startupShowCode();

// For tests: called with every message this process is about to deliver to a window.
void setOutgoingHook(std::function<void(const Message&)> hook);

} // namespace winmsg
