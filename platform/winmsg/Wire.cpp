/*
 * Encodes and decodes the fixed-size request and answer records as little-endian 32-bit fields and
 * provides the socket chores both ends share: an exact read bounded by a deadline, the address of
 * a path and the peer user check. Decoding rejects a record whose first field is not its magic.
 */
#include "winmsg/Wire.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace winmsg::wire {

namespace {

void put32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t get32(const unsigned char* at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(at[i]) << (8 * i);
    return value;
}

} // namespace

Request encodeRequest(const Message& message) {
    Request bytes{};
    put32(&bytes[0], kRequestMagic);
    put32(&bytes[4], static_cast<uint32_t>(message.kind));
    put32(&bytes[8], message.message);
    put32(&bytes[12], message.wParam);
    // lParam travels as its bit pattern: -1 goes out as 0xFFFFFFFF and decodeRequest casts it back
    // to -1.
    put32(&bytes[16], static_cast<uint32_t>(message.lParam));
    return bytes;
}

std::optional<Message> decodeRequest(const Request& bytes) {
    if (get32(&bytes[0]) != kRequestMagic)
        return std::nullopt;
    const uint32_t kind = get32(&bytes[4]);
    // Only kinds 1 to 3 pass, so the cast below always names an enumerator.
    if (kind < uint32_t(Kind::Send) || kind > uint32_t(Kind::Show))
        return std::nullopt;
    return Message{static_cast<Kind>(kind), get32(&bytes[8]), get32(&bytes[12]),
                   static_cast<int32_t>(get32(&bytes[16]))};
}

Answer encodeAnswer(int32_t result) {
    Answer bytes{};
    put32(&bytes[0], kAnswerMagic);
    put32(&bytes[4], static_cast<uint32_t>(result));
    return bytes;
}

std::optional<int32_t> decodeAnswer(const Answer& bytes) {
    if (get32(&bytes[0]) != kAnswerMagic)
        return std::nullopt;
    return static_cast<int32_t>(get32(&bytes[4]));
}

bool readAll(int fd, unsigned char* data, size_t size, Clock::time_point deadline) {
    size_t done = 0;
    while (done < size) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        // A deadline reached exactly gives a zero poll timeout, one last check without waiting.
        const int ready = ::poll(&p, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // MSG_DONTWAIT keeps a readiness that vanished from blocking past the deadline; EAGAIN
        // goes back to poll.
        const ssize_t n = ::recv(fd, data + done, size - done, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero means the peer closed before all the bytes came.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy includes the terminating zero when it fits, which socketPath's length check makes
    // sure of.
    std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof address.sun_path));
    return address;
}

bool peerIsSameUser(int fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 &&
           length == sizeof cred && cred.uid == ::geteuid();
}

} // namespace winmsg::wire
