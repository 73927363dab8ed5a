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
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A temporary file of a rewrite: this version's random names and earlier versions' one name.
bool isLeftoverName(std::string_view name) {
    if (name == kFixedTempName)
        return true;
    constexpr size_t kPrefix = sizeof kTempPrefix - 1;
    constexpr size_t kDigits = 16;
    if (name.size() != kPrefix + kDigits + sizeof kTempSuffix - 1 ||
        !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix))
        return false;
    const std::string_view digits = name.substr(kPrefix, kDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the stale temporary files of the folder (kStaleAfter), regular files only: a link of
// such a name stays, as does what it points to. In a folder the caller may not list, only
// earlier versions' one name is looked at.
void removeLeftovers(int folder) {
    std::vector<std::string> names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const dirent* entry = ::readdir(entries))
            if (isLeftoverName(entry->d_name))
                names.emplace_back(entry->d_name);
        ::closedir(entries);
    } else {
        if (listing >= 0)
            ::close(listing);
        names.emplace_back(kFixedTempName);
    }
    const auto now = std::chrono::system_clock::now();
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            now - std::chrono::system_clock::from_time_t(st.st_mtime) >= kStaleAfter)
            ::unlinkat(folder, name.c_str(), 0);
    }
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
    // leaves nothing behind. Elsewhere named at once; removeLeftovers takes what that leaves.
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
    removeLeftovers(folder.get());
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
