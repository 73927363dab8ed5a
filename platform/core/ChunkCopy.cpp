#include "ChunkCopy.h"

#include "WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace sys {

int64_t ChunkCopy::next(int source, off_t* offset, int target) {
    if (inKernel_) {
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
    buffer_.resize(chunk_);
    ssize_t n;
    do
        n = offset ? ::pread(source, buffer_.data(), buffer_.size(), *offset)
                   : ::read(source, buffer_.data(), buffer_.size());
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return -errno;
    if (const int error = writeAll(target, buffer_.data(), size_t(n)))
        return -error;
    if (offset)
        *offset += n;
    copiedAny_ = copiedAny_ || n > 0;
    return n;
}

} // namespace sys
