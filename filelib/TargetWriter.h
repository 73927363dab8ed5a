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
// existing target is never erased or truncated and no partial file ever has the target's name:
// the complete file takes the free name, or replaces an old target by a rename once synced to
// the disk. Where the file system makes files without a name (O_TMPFILE), the temporary file
// has none while it is written, so a job killed meanwhile leaves nothing, and a new target is
// linked under its name, which never replaces one. Elsewhere it is created exclusively (never
// through a planted link) under a hidden name of its own and removed again unless it was
// placed; what a killed job leaves there goes with a later job in the folder (removeLeftovers).
// Such a file is renamed to a new target's name without replacing; where the file system
// cannot refuse to replace in a rename (FUSE exFAT, phones, network shares), after a look at
// the name right before a plain rename, so only a file that appears in between is replaced.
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

    // Creates the file beside target. Returns 0 or an errno value.
    int open(const std::string& target, Durability durability);

    // Copies the next block from source's current offset with copy (restarted for this file
    // by the caller): in the kernel where the file systems allow it, else through its buffer.
    // Returns the number of bytes copied (0 at the end of the source) or a negative errno.
    int64_t copyBlock(int source, sys::ChunkCopy& copy);

    // Gives the file the extended attributes and ACL of the file open at attributesOf, if any
    // (best effort), and its mode; syncs it if Now, and closes it unless it is unnamed (it is
    // named through its descriptor). Returns 0 or an errno value; sync returns 0 or -1 with
    // errno set, as fsync does.
    int finish(mode_t mode, const Sync& sync, int attributesOf = -1);

    // Gives the finished file the target's name: over an existing target when replace is set
    // (syncing the file first if it was not synced), else failing with EEXIST when the name is
    // taken. Returns 0 or an errno value.
    int place(bool replace, const Sync& sync);

    // Removes the temporary files of this kind in the target's folder that killed or crashed
    // jobs left: regular files of exactly their names that nobody has written for
    // sys::kStaleAfter. Once per folder and job is enough.
    void removeLeftovers();

    // The new file is on the disk already.
    bool synced() const { return durability_ == Durability::Now; }

    // The new file, once finished.
    sys::FileId id() const { return id_; }

private:
    void handOver(int64_t n);
    int closeFile();
    // Renames the named file to the target's name, over it when replace is set.
    int rename(bool replace);

    sys::UniqueFd folder_;
    // Open while the file is written, and until it is named when it has no name.
    sys::UniqueFd file_;
    // Empty while the file has no name.
    std::string tempName_;
    std::string targetName_;
    sys::FileId id_;
    int64_t written_ = 0;
    Durability durability_ = Durability::None;
    bool placed_ = false;
};

} // namespace brackwel
