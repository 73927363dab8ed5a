#include "TagFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ormlet {

namespace {

// Repeats a write until all count bytes are written; false on an error or a write of nothing.
template <typename Write> bool writeAllWith(const void* data, size_t count, Write write) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < count;) {
        const ssize_t n = write(bytes, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

TagFile::~TagFile() {
    close();
}

TTagStatus TagFile::open(const char* path, Access access) {
    close();
    const int flags = (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC;
    fd_ = ::open(path, flags);
    if (fd_ < 0)
        return tsOpenFailed;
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
    return writeAllWith(data, count, [&](const unsigned char* bytes, size_t done) {
        return ::pwrite(fd_, bytes + done, count - done, off_t(offset + done));
    });
}

bool TagFile::truncate(uint64_t length) const {
    return ::ftruncate(fd_, off_t(length)) == 0;
}

bool writeAll(int fd, const void* data, size_t count) {
    return writeAllWith(data, count, [&](const unsigned char* bytes, size_t done) {
        return ::write(fd, bytes + done, count - done);
    });
}

} // namespace ormlet
