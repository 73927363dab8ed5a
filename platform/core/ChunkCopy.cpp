/*
 * Copies one chunk at a time, first trying copy_file_range. The buffered path takes over for good
 * (until restart()) only when the first kernel attempt fails with an unsupported-style error
 * before any byte has been copied. Otherwise the error is returned negated.
 */
#include "ChunkCopy.h"

#include "WriteAll.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace sys {

int64_t ChunkCopy::next(int source, off_t* offset, int target) {
    if (inKernel_) {
        // A short count from the kernel is returned as it stands, and 0 means the source has
        // ended.
        const ssize_t n = ::copy_file_range(source, offset, target, nullptr, chunk_, 0);
        if (n >= 0) {
            copiedAny_ = copiedAny_ || n > 0;
            return n;
        }
        const int error = errno;
        // Other file systems, no support, a target opened for appending, a source that is no
        // regular file: the bytes go through the buffer.
        const bool unsupported = error == EXDEV || error == ENOSYS || error == EINVAL ||
                                 error == EOPNOTSUPP || error == EBADF;
        if (!unsupported || copiedAny_)
            return -error;
        inKernel_ = false;
    }
    buffer_.resize(std::min(chunk_, kPiece));
    int64_t n = 0;
    // Reads in pieces of at most kPiece until the chunk is full or the source ends: a 300 KiB
    // chunk takes 128, 128 and then 44 KiB.
    while (size_t(n) < chunk_) {
        const size_t want = std::min(buffer_.size(), chunk_ - size_t(n));
        ssize_t got;
        do
            got = offset ? ::pread(source, buffer_.data(), want, *offset)
                         : ::read(source, buffer_.data(), want);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            return -errno;
        if (got == 0)
            break;
        // writeAll returns 0 on success and an errno value otherwise.
        if (const int error = writeAll(target, buffer_.data(), size_t(got)))
            return -error;
        if (offset)
            *offset += got;
        n += got;
    }
    copiedAny_ = copiedAny_ || n > 0;
    return n;
}

} // namespace sys
