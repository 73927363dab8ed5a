#pragma once

#include "Records.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

namespace ormlet {

// Every file function refuses files shorter than this before it reads anything.
inline constexpr uint64_t kMinFileSize = 50;

// The size up to which the process may write a file (RLIMIT_FSIZE, as `ulimit -f`, a batch
// system or a container set it); the largest number when there is none. A write at or past it
// raises SIGXFSZ, which ends the caller unless it ignores the signal, so writers stay below it.
uint64_t fileSizeLimit();

// One open regular file. Opened without blocking and checked with fstat, so that a FIFO or a
// device named like an MP3 file can never hang a call; closed when it goes out of scope.
class TagFile {
public:
    enum class Access { Read, ReadWrite };

    TagFile() = default;
    ~TagFile();
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    // tsOk, or tsOpenFailed for a missing file, one that cannot be opened, or anything that is
    // not a regular file.
    TTagStatus open(const char* path, Access access);
    void close();

    int fd() const { return fd_; }
    uint64_t size() const { return uint64_t(st_.st_size); }
    mode_t mode() const { return st_.st_mode & 07777; }
    uid_t owner() const { return st_.st_uid; }
    gid_t group() const { return st_.st_gid; }
    bool tooShort() const { return size() < kMinFileSize; }

    // Reads exactly count bytes at offset; false on an error or when the file ends first.
    bool readAt(uint64_t offset, void* data, size_t count) const;
    // Reads up to count bytes at offset; the number read, or -1 on an error.
    long long readSomeAt(uint64_t offset, void* data, size_t count) const;
    bool writeAt(uint64_t offset, const void* data, size_t count) const;
    bool truncate(uint64_t length) const;

private:
    int fd_ = -1;
    struct stat st_ {};
};

} // namespace ormlet
