/*
 * Wraps one file descriptor for positioned reads and writes. open() checks that the path names a
 * regular file and keeps its fstat data for the size and owner getters. readAt and readSomeAt
 * retry pread until they finish, and writeAt and truncate act on the same descriptor.
 * fileSizeLimit reads the soft RLIMIT_FSIZE.
 */
#include "TagFile.h"

#include "WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace ormlet {

uint64_t fileSizeLimit() {
    struct rlimit limit {};
    // A failed query counts the same as no limit, so writers are then not held back.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<uint64_t>::max();
    return limit.rlim_cur;
}

TagFile::~TagFile() {
    close();
}

TTagStatus TagFile::open(const char* path, Access access) {
    close();
    const int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC;
    fd_ = ::open(path, flags);
    if (fd_ < 0)
        return tsOpenFailed;
    // The stat data feeds size(), mode(), owner() and group(). A directory, FIFO or device is
    // closed again, so fd_ goes back to -1.
    if (::fstat(fd_, &st_) != 0 || !S_ISREG(st_.st_mode)) {
        close();
        return tsOpenFailed;
    }
    return tsOk;
}

void TagFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// pread moves no shared file offset, so reads at different offsets do not disturb each other. An
// EINTR retries, and the end of the file stops early with the count so far.
long long TagFile::readSomeAt(uint64_t offset, void* data, size_t count) const {
    size_t done = 0;
    auto* bytes = static_cast<unsigned char*>(data);
    while (done < count) {
        const ssize_t n = ::pread(fd_, bytes + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return static_cast<long long>(done);
}

bool TagFile::readAt(uint64_t offset, void* data, size_t count) const {
    return readSomeAt(offset, data, count) == static_cast<long long>(count);
}

bool TagFile::writeAt(uint64_t offset, const void* data, size_t count) const {
    return sys::writeAllAt(fd_, offset, data, count) == 0;
}

bool TagFile::truncate(uint64_t length) const {
    return ::ftruncate(fd_, off_t(length)) == 0;
}

} // namespace ormlet
