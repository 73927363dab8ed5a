#pragma once

#include "ChunkCopy.h"
#include "FileId.h"
#include "UniqueFd.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace brackwel {

// Writes the new content of a target into a temporary file in the target's folder, so that an
// existing target is never erased or truncated: it is replaced only by the rename of the
// finished file, synced to the disk first. The temporary file is created exclusively (never
// through a planted link) under a hidden name, and removed again unless it was placed.
//
// A file system that cannot rename without replacing (FUSE exFAT, phones, network shares)
// gets a new file under a free name written in place instead: the target's name created
// exclusively, and removed again unless the file was finished and placed.
class TargetWriter {
public:
    using Sync = std::function<int(int fd)>;
    // When the new file goes to the disk: not at all, by the job with other files later (its
    // blocks handed to the disk as they are written), or when finished.
    enum class Durability { None, Later, Now };

    TargetWriter() = default;
    ~TargetWriter();
    TargetWriter(const TargetWriter&) = delete;
    TargetWriter& operator=(const TargetWriter&) = delete;

    // Creates the file beside target, for a new name unless replace. Returns 0 or an errno
    // value (EEXIST: the free name was taken meanwhile).
    int open(const std::string& target, Durability durability, bool replace);

    // Copies the next block from source's current offset with copy (restarted for this file
    // by the caller): in the kernel where the file systems allow it, else through its buffer.
    // Returns the number of bytes copied (0 at the end of the source) or a negative errno.
    int64_t copyBlock(int source, sys::ChunkCopy& copy);

    // Gives the file the extended attributes and ACL of the file open at attributesOf, if any
    // (best effort), and its mode; syncs it if Now and closes it. Returns 0 or an errno value;
    // sync returns 0 or -1 with errno set, as fsync does.
    int finish(mode_t mode, const Sync& sync, int attributesOf = -1);

    // Renames the finished file to the target's name: over an existing target when replace is
    // set (syncing the file first if it was not synced), else failing with EEXIST when the
    // name is taken. A file written in place is there already. Returns 0 or an errno value.
    int place(bool replace, const Sync& sync);

    // The new file is on the disk already.
    bool synced() const { return durability_ == Durability::Now; }

    // The new file, once finished.
    sys::FileId id() const { return id_; }

private:
    void handOver(int64_t n);
    // The file system renames without replacing, in one of the two ways: tried on the
    // temporary file, which moves to another free name.
    int probeNoReplace();

    sys::UniqueFd folder_;
    sys::UniqueFd file_;
    std::string tempName_;
    std::string targetName_;
    sys::FileId id_;
    int64_t written_ = 0;
    Durability durability_ = Durability::None;
    bool inPlace_ = false;
    bool placed_ = false;
};

} // namespace brackwel
