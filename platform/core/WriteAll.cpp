/*
 * Drives write, pwrite and send through one loop that keeps calling until every byte is out. It
 * retries after EINTR and resumes after a short write at the first unwritten byte. Each wrapper
 * passes a lambda that gets the remaining range and the count done so far; only the pwrite one
 * uses that count.
 */
#include "WriteAll.h"

#include <cerrno>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace sys {

namespace {

// Repeats write(bytes, done), which writes from bytes + done, until size bytes are written.
template <typename Write> int writeAllWith(const void* data, size_t size, Write write) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(bytes + done, size - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A call that reports zero bytes with no error would loop forever, so it ends the write as
        // ENOSPC.
        if (n == 0)
            return ENOSPC;
        done += size_t(n);
    }
    return 0;
}

} // namespace

int writeAll(int fd, const void* data, size_t size) {
    return writeAllWith(data, size, [fd](const unsigned char* from, size_t count, size_t) {
        return ::write(fd, from, count);
    });
}

int writeAllAt(int fd, uint64_t offset, const void* data, size_t size) {
    return writeAllWith(data, size,
                        [fd, offset](const unsigned char* from, size_t count, size_t done) {
                            return ::pwrite(fd, from, count, off_t(offset + done));
                        });
}

int sendAll(int fd, const void* data, size_t size) {
    return writeAllWith(data, size, [fd](const unsigned char* from, size_t count, size_t) {
        return ::send(fd, from, count, MSG_NOSIGNAL);
    });
}

} // namespace sys
