#pragma once

#include "winmsg/Message.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/un.h>

// The records on a window's socket and the socket chores both sides share. One connection
// carries one request record; a sent message or a show request gets one answer record back.
// Every field is little-endian; the layout is in docs/player.md.
namespace winmsg::wire {

constexpr uint32_t kRequestMagic = 0x514D574D; // "MWMQ"
constexpr uint32_t kAnswerMagic = 0x414D574D;  // "MWMA"
constexpr size_t kRequestSize = 20;
constexpr size_t kAnswerSize = 8;

using Request = std::array<unsigned char, kRequestSize>;
using Answer = std::array<unsigned char, kAnswerSize>;

Request encodeRequest(const Message& message);
// Nullopt for a wrong magic or an unknown kind.
std::optional<Message> decodeRequest(const Request& bytes);
Answer encodeAnswer(int32_t result);
std::optional<int32_t> decodeAnswer(const Answer& bytes);

using Clock = std::chrono::steady_clock;

// Reads exactly size bytes unless the deadline passes or the peer closes first.
bool readAll(int fd, unsigned char* data, size_t size, Clock::time_point deadline);
// The socket address of a path that fits one (RuntimeFolder checks the length).
sockaddr_un addressOf(const std::string& path);
// True when the process at the other end of a connected socket runs as this user.
bool peerIsSameUser(int fd);

} // namespace winmsg::wire
