/*
 * Serves a window class on a listening Unix socket in the private runtime folder. create binds the
 * class's socket path, takes over a socket file whose program no longer listens, and records the
 * file's inode. receive accepts connections one at a time, reads one request record from a peer of
 * the same user, passes it to the handler and writes the answer back. destroy closes the socket
 * and unlinks the file only while it is still the recorded one; create calls destroy first, so
 * calling it again moves the window to the new class.
 */
#include "winmsg/MessageWindow.h"

#include "winmsg/RuntimeFolder.h"
#include "winmsg/Wire.h"

#include "WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace winmsg {

namespace {

// How long a connection may take to deliver its request.
constexpr std::chrono::milliseconds kRequestTimeout{1000};

bool bindTo(int fd, const std::string& path) {
    const sockaddr_un address = wire::addressOf(path);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// A socket file whose window no longer listens.
bool isStale(const std::string& path) {
    // Only a socket file owned by this user can count as stale, and lstat does not follow a link,
    // so a link or another user's file is never taken for one.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Without blocking: a live window with a full queue is not stale.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return false;
    const sockaddr_un address = wire::addressOf(path);
    // ECONNREFUSED means nothing listens on the file; any other failure, such as EAGAIN from a
    // full queue, leaves the file in place.
    const bool refused =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
        errno == ECONNREFUSED;
    ::close(probe);
    return refused;
}

} // namespace

MessageWindow::~MessageWindow() {
    destroy();
}

bool MessageWindow::create(const std::string& className, std::string* error) {
    auto fail = [error](const std::string& reason) {
        if (error)
            *error = reason;
        return false;
    };
    destroy();
    const auto path = socketPath(className, true);
    if (!path)
        return fail("no private runtime folder, or the class name does not fit a socket path");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(std::strerror(errno));
    bool bound = bindTo(fd, *path);
    // errno is read at once, before later calls overwrite it; it matters only when bind failed.
    int failure = errno;
    // Only an address in use whose socket refuses connections is unlinked, and binding is then
    // tried once more.
    if (!bound && failure == EADDRINUSE && isStale(*path)) {
        ::unlink(path->c_str());
        bound = bindTo(fd, *path);
        failure = errno;
    }
    if (bound && ::listen(fd, SOMAXCONN) != 0) {
        bound = false;
        failure = errno;
    }
    if (!bound) {
        ::close(fd);
        return fail(failure == EADDRINUSE ? "the class is registered by a live window"
                                          : std::strerror(failure));
    }
    // The inode lets destroy tell this socket file apart from one that another window creates at
    // the same path later.
    struct stat st {};
    ::lstat(path->c_str(), &st);
    fd_ = fd;
    path_ = *path;
    inode_ = st.st_ino;
    return true;
}

void MessageWindow::destroy() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    // Only our own socket: another window may have taken the class since.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == inode_)
        ::unlink(path_.c_str());
}

bool MessageWindow::receive(std::chrono::milliseconds timeout, const Handler& handler) {
    if (fd_ < 0)
        return false;
    const auto deadline = wire::Clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - wire::Clock::now());
        pollfd p{fd_, POLLIN, 0};
        // The remaining time is truncated to milliseconds and clamped at zero, so once the
        // deadline has passed, poll checks once without waiting.
        const int ready = ::poll(&p, 1, int(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        std::optional<Message> message;
        wire::Request request{};
        // A connection from another user, or one that closes or stalls before all request bytes
        // arrive (as a FindWindow probe does), gives no message; it is closed and waiting goes on
        // until the deadline.
        if (wire::peerIsSameUser(connection) &&
            wire::readAll(connection, request.data(), request.size(),
                          wire::Clock::now() + kRequestTimeout))
            message = wire::decodeRequest(request);
        if (message) {
            const auto answer = handler(*message);
            // A posted message gets no answer record, and a nullopt answer sends nothing; the
            // sender then sees the connection close with no answer.
            if (answer && message->kind != Kind::Post) {
                const auto bytes = wire::encodeAnswer(*answer);
                sys::sendAll(connection, bytes.data(), bytes.size());
            }
        }
        ::close(connection);
        if (message)
            return true;
    }
}

} // namespace winmsg
