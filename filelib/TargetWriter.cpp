#include "TargetWriter.h"

#include "ExtendedAttributes.h"
#include "Paths.h"
#include "RenameNoReplace.h"
#include "TempFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brackwel {

namespace {

// Hidden, and not a song name, so that no list picks it up while it is being written.
constexpr char kTempPrefix[] = ".brackwel-";
constexpr char kTempSuffix[] = ".tmp";

} // namespace

TargetWriter::~TargetWriter() {
    // An unnamed file goes with its descriptor.
    file_.reset();
    if (!placed_ && !tempName_.empty())
        ::unlinkat(folder_.get(), tempName_.c_str(), 0);
}

int TargetWriter::open(const std::string& target, Durability durability) {
    durability_ = durability;
    targetName_ = paths::nameOf(target);
    if (targetName_.empty())
        return EISDIR;
    folder_ =
        sys::UniqueFd(::open(paths::folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder_)
        return errno;
    file_ = sys::UniqueFd(sys::createUnnamed(folder_.get()));
    if (!file_)
        file_ =
            sys::UniqueFd(sys::createTemporary(folder_.get(), kTempPrefix, kTempSuffix, tempName_));
    return file_ ? 0 : errno;
}

int64_t TargetWriter::copyBlock(int source, sys::ChunkCopy& copy) {
    const int64_t n = copy.next(source, nullptr, file_.get());
    if (n > 0)
        handOver(n);
    return n;
}

int TargetWriter::finish(mode_t mode, const Sync& sync, int attributesOf) {
    // Before the mode, which may take away the write permission user attributes need.
    if (attributesOf >= 0)
        sys::copyExtendedAttributes(attributesOf, file_.get());
    struct stat st {};
    if (::fchmod(file_.get(), mode) != 0 || ::fstat(file_.get(), &st) != 0)
        return errno;
    id_ = sys::idOf(st);
    if (durability_ == Durability::Now && sync(file_.get()) != 0)
        return errno;
    // An unnamed file is named through its descriptor when it is placed.
    return tempName_.empty() ? 0 : closeFile();
}

int TargetWriter::place(bool replace, const Sync& sync) {
    if (replace && durability_ != Durability::Now) {
        // Planned as a new file, it is to replace one after all: its data goes to the disk
        // before it takes the old file's place.
        sys::UniqueFd named;
        if (!file_)
            named = sys::UniqueFd(
                ::openat(folder_.get(), tempName_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        const int fd = file_ ? file_.get() : named.get();
        if (fd < 0 || sync(fd) != 0)
            return errno;
        durability_ = Durability::Now;
    }
    int error = 0;
    if (tempName_.empty() && !replace) {
        // A link never replaces a name: the complete file takes the free one in one step.
        error = sys::linkUnnamed(file_.get(), folder_.get(), targetName_);
        if (error == 0 && (error = closeFile()) != 0) {
            // Only the file this writer linked goes, not one that took the name since.
            struct stat there {};
            if (::fstatat(folder_.get(), targetName_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                sys::idOf(there) == id_)
                ::unlinkat(folder_.get(), targetName_.c_str(), 0);
        }
    } else {
        // A rename needs a name, which an unnamed file gets only now that it is complete.
        if (tempName_.empty())
            error =
                sys::nameUnnamed(file_.get(), folder_.get(), kTempPrefix, kTempSuffix, tempName_);
        if (error == 0 && file_)
            error = closeFile();
        if (error == 0)
            error = rename(replace);
    }
    placed_ = error == 0;
    return error;
}

int TargetWriter::rename(bool replace) {
    const char* from = tempName_.c_str();
    const char* to = targetName_.c_str();
    if (replace)
        return ::renameat(folder_.get(), from, folder_.get(), to) == 0 ? 0 : errno;
    // Where the file system can neither rename without replacing nor link (FUSE exFAT), a look
    // at the name right before a plain rename.
    return sys::renameUnlessTaken(folder_.get(), from, folder_.get(), to);
}

void TargetWriter::removeLeftovers() {
    sys::removeStaleTemporaries(folder_.get(), kTempPrefix, kTempSuffix);
}

void TargetWriter::handOver(int64_t n) {
    // Writing back as the copy goes leaves little for the sync at the end to wait for.
    if (durability_ != Durability::None && n > 0)
        ::sync_file_range(file_.get(), written_, n, SYNC_FILE_RANGE_WRITE);
    written_ += n;
}

int TargetWriter::closeFile() {
    return ::close(file_.release()) == 0 ? 0 : errno;
}

} // namespace brackwel
