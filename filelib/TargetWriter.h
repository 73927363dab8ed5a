#pragma once

#include "ChunkCopy.h"
#include "FileId.h"
#include "FileSystem.h"

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace brackwel {

// The number of bytes a copy moves between two looks at the window.
inline constexpr size_t kCopyBlock = 100000;

// Writes the new content of a target into a temporary file in the target's folder, so that an
// existing target is never erased or truncated: it is replaced only by the rename of the
// finished file, synced to the disk first. The temporary file is created exclusively (never
// through a planted link) under a hidden name, and removed again unless it was placed.
class TargetWriter {
public:
    using Sync = std::function<int(int fd)>;

    TargetWriter() = default;
    ~TargetWriter();
    TargetWriter(const TargetWriter&) = delete;
    TargetWriter& operator=(const TargetWriter&) = delete;

    // Creates the temporary file beside target. A durable file is synced when finished, and
    // its blocks are handed to the disk as they are written. Returns 0 or an errno value.
    int open(const std::string& target, bool durable);

    // Copies the next block of up to kCopyBlock bytes from source's current offset: in the
    // kernel where the file systems allow it, else through a buffer. Returns the number of
    // bytes copied (0 at the end of the source) or a negative errno value.
    int64_t copyBlock(int source);

    // Gives the file its mode, syncs a durable file's data to the disk and closes it. Returns
    // 0 or an errno value; sync returns 0 or -1 with errno set, as fsync does.
    int finish(mode_t mode, const Sync& sync);

    // Renames the finished file to the target's name: over an existing target when replace is
    // set (syncing the file first if it was not durable), else failing with EEXIST when the
    // name is taken. Returns 0 or an errno value.
    int place(bool replace, const Sync& sync);

    // Syncs the target's folder, so that the rename outlives a crash.
    int syncFolder(const Sync& sync);

    // The new file, once finished.
    sys::FileId id() const { return id_; }

private:
    void handOver(int64_t n);

    UniqueFd folder_;
    UniqueFd file_;
    std::string tempName_;
    std::string targetName_;
    sys::FileId id_;
    sys::ChunkCopy copy_{kCopyBlock};
    int64_t written_ = 0;
    bool durable_ = false;
    bool placed_ = false;
};

} // namespace brackwel
