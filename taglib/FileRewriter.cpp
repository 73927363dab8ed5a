#include "FileRewriter.h"

#include "ChunkCopy.h"
#include "LibraryState.h"
#include "Paths.h"
#include "TagFile.h"
#include "WriteAll.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ormlet {

namespace {

// Bytes move in large reads and writes; the call-back still counts 2048-byte blocks.
constexpr size_t kChunk = 256 * 1024;

// The caller may replace its own files, and another user's that it could write in place.
bool mayReplace(const std::string& path, const TagFile& source) {
    if (source.owner() == ::geteuid())
        return true;
    TagFile writable;
    return writable.open(path.c_str(), TagFile::Access::ReadWrite) == tsOk;
}

// The new file must be the owner's; the group is kept where the rights allow.
bool takeOwnerAndGroup(int target, const TagFile& source) {
    if (::fchown(target, source.owner(), source.group()) == 0 || source.owner() == ::geteuid())
        return true;
    return ::fchown(target, source.owner(), gid_t(-1)) == 0;
}

} // namespace

FileRewriter::FileRewriter(std::string path)
    : path_(std::move(path)), tempPath_(paths::folderOf(path_) + kTempName) {}

bool FileRewriter::isTempName(const std::string& path) {
    return paths::nameOf(path) == kTempName;
}

TTagStatus FileRewriter::rewrite(const TagFile& source, const uint8_t* head, size_t headSize,
                                 uint64_t copyFrom) {
    if (isTempName(path_))
        return tsWriteFailed;
    if (!mayReplace(path_, source))
        return tsOpenFailed;
    ::unlink(tempPath_.c_str());
    const int target =
        ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (target < 0)
        return tsWriteFailed;
    bool ok = sys::writeAll(target, head, headSize) == 0 && copyTail(source, target, copyFrom);
    // The mode after the owner: a change of owner clears the set-ID bits.
    ok = ok && takeOwnerAndGroup(target, source) && ::fchmod(target, source.mode()) == 0;
    ok = ::close(target) == 0 && ok;
    ok = ok && ::rename(tempPath_.c_str(), path_.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath_.c_str());
        return tsWriteFailed;
    }
    return tsOk;
}

bool FileRewriter::copyTail(const TagFile& source, int target, uint64_t copyFrom) {
    const TTagCallback notify = callback();
    sys::ChunkCopy copy(kChunk);
    auto offset = off_t(copyFrom);
    uint64_t copied = 0;
    uint64_t blocksNotified = 0;
    for (;;) {
        const int64_t n = copy.next(source.fd(), &offset, target);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        copied += uint64_t(n);
        const uint64_t blocks = (copied + kCopyBlock - 1) / kCopyBlock;
        for (; notify && blocksNotified < blocks; ++blocksNotified)
            notify();
    }
    // The copy's last, empty read is a block too.
    if (notify)
        notify();
    return true;
}

} // namespace ormlet
