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
    if (placed_ || tempName_.empty())
        return;
    if (inPlace_) {
        // Only the file this writer made goes, not one that took the name after a failure.
        struct stat there {};
        if (::fstatat(folder_.get(), tempName_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            sys::idOf(there) != id_)
            return;
    }
    file_.reset();
    ::unlinkat(folder_.get(), tempName_.c_str(), 0);
}

int TargetWriter::open(const std::string& target, Durability durability, bool replace) {
    durability_ = durability;
    targetName_ = paths::nameOf(target);
    if (targetName_.empty())
        return EISDIR;
    folder_ =
        sys::UniqueFd(::open(paths::folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder_)
        return errno;
    file_ = sys::UniqueFd(sys::createTemporary(folder_.get(), kTempPrefix, kTempSuffix, tempName_));
    if (!file_)
        return errno;
    return replace ? 0 : probeNoReplace();
}

int TargetWriter::probeNoReplace() {
    const std::string moved = sys::randomName(kTempPrefix, kTempSuffix);
    const int error =
        sys::renameNoReplace(folder_.get(), tempName_.c_str(), folder_.get(), moved.c_str());
    if (error == 0) {
        tempName_ = moved;
        return 0;
    }
    if (error != ENOTSUP)
        return error;
    file_.reset();
    ::unlinkat(folder_.get(), tempName_.c_str(), 0);
    tempName_.clear();
    file_ = sys::UniqueFd(::openat(folder_.get(), targetName_.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat st {};
    if (!file_ || ::fstat(file_.get(), &st) != 0)
        return errno;
    id_ = sys::idOf(st);
    tempName_ = targetName_;
    inPlace_ = true;
    return 0;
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
    if (::close(file_.release()) != 0)
        return errno;
    return 0;
}

int TargetWriter::place(bool replace, const Sync& sync) {
    if (inPlace_) {
        placed_ = true;
        return 0;
    }
    int error = 0;
    if (replace && durability_ != Durability::Now) {
        // Planned as a new file, it is to replace one after all: its data goes to the disk
        // before it takes the old file's place.
        sys::UniqueFd file(
            ::openat(folder_.get(), tempName_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!file || sync(file.get()) != 0)
            return errno;
        durability_ = Durability::Now;
    }
    if (replace)
        error =
            ::renameat(folder_.get(), tempName_.c_str(), folder_.get(), targetName_.c_str()) == 0
                ? 0
                : errno;
    else
        error = sys::renameNoReplace(folder_.get(), tempName_.c_str(), folder_.get(),
                                     targetName_.c_str());
    placed_ = error == 0;
    return error;
}

void TargetWriter::handOver(int64_t n) {
    // Writing back as the copy goes leaves little for the sync at the end to wait for.
    if (durability_ != Durability::None && n > 0)
        ::sync_file_range(file_.get(), written_, n, SYNC_FILE_RANGE_WRITE);
    written_ += n;
}

} // namespace brackwel
