#pragma once

#include "winmsg/Message.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace winmsg {

// A window of a registered class in this program: it receives what other programs of the same
// user send, post or show to its class (WindowMessages.h). One live window per class and user;
// the program drives it from its own loop (receive(), or fd() in a poll or socket notifier).
// Connections from another user are closed unread.
class MessageWindow {
public:
    // The handler's answer goes back to a sender; nullopt leaves the sender without one (it
    // then gives up after its timeout). For posted messages the answer is dropped.
    using Handler = std::function<std::optional<int32_t>(const Message&)>;

    MessageWindow() = default;
    ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    // Registers the class. False, with a reason, when there is no private runtime folder or a
    // live window already holds the class; a socket left behind by a program that ended is
    // replaced.
    bool create(const std::string& className, std::string* error = nullptr);
    bool isCreated() const { return fd_ >= 0; }
    // The listening socket: readable when a message may be waiting.
    int fd() const { return fd_; }

    // Handles the messages that arrive until one has been handled or the timeout has passed;
    // true when one was handled.
    bool receive(std::chrono::milliseconds timeout, const Handler& handler);

    // Unregisters the class (also done by the destructor).
    void destroy();

private:
    int fd_ = -1;
    std::string path_;
    unsigned long inode_ = 0;
};

} // namespace winmsg
