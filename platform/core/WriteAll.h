#pragma once

#include <cstddef>
#include <cstdint>

// Writing a whole buffer: every writer of files and sockets goes on after a short or an
// interrupted write, and none takes a write that moves nothing for progress.
namespace sys {

// Writes all size bytes to fd at its position. Returns 0 or an errno value; a write that moves
// nothing fails with ENOSPC.
int writeAll(int fd, const void* data, size_t size);

// The same at offset, leaving the file's position alone (pwrite).
int writeAllAt(int fd, uint64_t offset, const void* data, size_t size);

// The same to a connected socket, without SIGPIPE when the peer has gone (EPIPE then).
int sendAll(int fd, const void* data, size_t size);

} // namespace sys
