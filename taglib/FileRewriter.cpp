#include "FileRewriter.h"

#include "ChunkCopy.h"
#include "ExtendedAttributes.h"
#include "LibraryState.h"
#include "Paths.h"
#include "TagFile.h"
#include "TempFile.h"
#include "UniqueFd.h"
#include "WriteAll.h"

#include <algorithm>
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

FileRewriter::FileRewriter(std::string path) : path_(std::move(path)) {}

bool FileRewriter::isTempName(const std::string& path) {
    const std::string name = paths::nameOf(path);
    return name.starts_with(kTempPrefix) && name.ends_with(kTempSuffix);
}

TTagStatus FileRewriter::rewrite(const TagFile& source, const uint8_t* head, size_t headSize,
                                 uint64_t copyFrom) {
    if (isTempName(path_))
        return tsWriteFailed;
    if (!mayReplace(path_, source))
        return tsOpenFailed;
    // A copy that would not fit under the file size limit fails before anything is written;
    // the copy itself stays below it too, should the file grow meanwhile.
    const uint64_t limit = fileSizeLimit();
    const uint64_t tail = source.size() > copyFrom ? source.size() - copyFrom : 0;
    if (headSize > limit || tail > limit - headSize)
        return tsWriteFailed;
    // O_PATH: a folder the caller may write but not list still takes the temporary file.
    const sys::UniqueFd folder(
        ::open(paths::folderOf(path_).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // Unnamed until it is complete, where the file system allows: a save killed meanwhile
    // leaves nothing behind. Elsewhere named at once; a later rewrite removes what that leaves.
    std::string tempName;
    sys::UniqueFd target(folder ? sys::createUnnamed(folder.get()) : -1);
    if (!target && folder)
        target =
            sys::UniqueFd(sys::createTemporary(folder.get(), kTempPrefix, kTempSuffix, tempName));
    if (!target)
        return tsWriteFailed;
    bool ok = sys::writeAll(target.get(), head, headSize) == 0 &&
              copyTail(source, target.get(), copyFrom, limit - headSize) &&
              takeOwnerAndGroup(target.get(), source);
    // The attributes before the mode, which may take away the write permission they need; the
    // mode after the owner, as a change of owner clears the set-ID bits.
    if (ok)
        sys::copyExtendedAttributes(source.fd(), target.get());
    ok = ok && ::fchmod(target.get(), source.mode()) == 0;
    if (ok && tempName.empty())
        ok = sys::nameUnnamed(target.get(), folder.get(), kTempPrefix, kTempSuffix, tempName) == 0;
    ok = ::close(target.release()) == 0 && ok;
    const std::string name = paths::nameOf(path_);
    ok = ok && ::renameat(folder.get(), tempName.c_str(), folder.get(), name.c_str()) == 0;
    if (!ok) {
        if (!tempName.empty())
            ::unlinkat(folder.get(), tempName.c_str(), 0);
        return tsWriteFailed;
    }
    sys::removeStaleTemporaries(folder.get(), kTempPrefix, kTempSuffix, kFixedTempName);
    return tsOk;
}

bool FileRewriter::copyTail(const TagFile& source, int target, uint64_t copyFrom, uint64_t room) {
    const TTagCallback notify = callback();
    sys::ChunkCopy copy(kChunk);
    auto offset = off_t(copyFrom);
    uint64_t copied = 0;
    uint64_t blocksNotified = 0;
    for (;;) {
        int64_t n;
        if (copied < room) {
            copy.setChunk(size_t(std::min<uint64_t>(kChunk, room - copied)));
            n = copy.next(source.fd(), &offset, target);
        } else {
            // At the limit even a copy of nothing raises the signal, which the kernel checks
            // before it looks at the source: the source must have ended here.
            uint8_t probe;
            n = source.readSomeAt(uint64_t(offset), &probe, 1) == 0 ? 0 : -1;
        }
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
