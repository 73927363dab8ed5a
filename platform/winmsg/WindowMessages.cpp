/*
 * Client side of the window messages: each call opens one connection, checked to come from this
 * user, writes one request record and, for sent and show messages, reads one answer record within
 * the caller's timeout. The test hook sees every message before delivery, even when the window
 * cannot be reached. A failed step inside ends as nullopt, which the public calls turn into 0 or
 * false.
 */
#include "winmsg/WindowMessages.h"

#include "winmsg/RuntimeFolder.h"
#include "winmsg/Wire.h"

#include "WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace winmsg {

namespace {

std::function<void(const Message&)>& outgoingHook() {
    // A function-local static, so the hook exists before the first call; setOutgoingHook replaces
    // it for the whole process.
    static std::function<void(const Message&)> hook;
    return hook;
}

// A connection to the window's socket, or -1. Connecting waits at most the timeout when the
// window's queue of connections is full; the window must run as this user.
int connectTo(const std::string& path, std::chrono::milliseconds timeout) {
    // A zero send timeout would mean no limit at all.
    timeout = std::max(timeout, std::chrono::milliseconds(1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    timeval tv{};
    // Example: 1500 ms gives 1 s and 500000 µs.
    tv.tv_sec = timeout.count() / 1000;
    tv.tv_usec = (timeout.count() % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    const sockaddr_un address = wire::addressOf(path);
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    // The peer check turns away a socket file served by a process of another user.
    if (result != 0 || !wire::peerIsSameUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Delivers one request; with an answer expected, waits for it until the deadline.
std::optional<int32_t> deliver(const WindowHandle& window, const Message& message,
                               std::chrono::milliseconds timeout) {
    if (!window)
        return std::nullopt;
    if (outgoingHook())
        outgoingHook()(message);
    // The deadline starts before connecting, so time spent waiting in connect shortens the wait
    // for the answer.
    const auto deadline = wire::Clock::now() + timeout;
    const int fd = connectTo(window.socketPath, timeout);
    if (fd < 0)
        return std::nullopt;
    std::optional<int32_t> result;
    const auto request = wire::encodeRequest(message);
    if (sys::sendAll(fd, request.data(), request.size()) == 0) {
        if (message.kind == Kind::Post) {
            // A post counts as delivered once its record is written; nothing is read back.
            result = 0;
        } else {
            wire::Answer answer{};
            if (wire::readAll(fd, answer.data(), answer.size(), deadline))
                result = wire::decodeAnswer(answer);
        }
    }
    ::close(fd);
    return result;
}

} // namespace

WindowHandle FindWindow(const std::string& className) {
    const auto path = socketPath(className, false);
    if (!path)
        return {};
    // A probe connection that is closed at once: the window reads no request from it and goes on
    // waiting.
    const int fd = connectTo(*path, kAnswerTimeout);
    if (fd < 0)
        return {};
    ::close(fd);
    return {*path};
}

int32_t SendMessage(const WindowHandle& window, uint32_t message, uint32_t wParam, int32_t lParam,
                    std::chrono::milliseconds timeout) {
    return deliver(window, {Kind::Send, message, wParam, lParam}, timeout).value_or(0);
}

bool PostMessage(const WindowHandle& window, uint32_t message, uint32_t wParam, int32_t lParam) {
    return deliver(window, {Kind::Post, message, wParam, lParam}, kAnswerTimeout).has_value();
}

bool ShowWindow(const WindowHandle& window, int showCode, std::chrono::milliseconds timeout) {
    return deliver(window, {Kind::Show, 0, static_cast<uint32_t>(showCode), 0}, timeout)
               .value_or(0) != 0;
}

int startupShowCode() {
    const char* text = std::getenv(kStartShowCodeVariable);
    if (!text || !*text)
        return SW_SHOWNORMAL;
    char* end = nullptr;
    const long code = std::strtol(text, &end, 10);
    // The empty case is handled above because strtol leaves end at the terminating zero of "" and
    // would read 0, SW_HIDE; "3x" stops at 'x' and falls back.
    return *end == '\0' && code >= 0 && code <= 11 ? int(code) : SW_SHOWNORMAL;
}

void setOutgoingHook(std::function<void(const Message&)> hook) {
    outgoingHook() = std::move(hook);
}

} // namespace winmsg
