#pragma once

#include "ChunkCopy.h"
#include "FileId.h"
#include "FileSystem.h"
#include "JobHost.h"
#include "Records.h"
#include "TargetWriter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brackwel {

// One copy, move or delete job over two parallel lists of paths, without a window: the
// progress window (TF1) runs it and answers its questions through a JobHost.
//
// What the job guarantees (see docs/brackwel.md):
// - a target is written through a temporary file and takes its name only when complete (an
//   old target is replaced only once the new file is synced); a cancelled or failed copy
//   leaves an old target exactly as it was and no file of its own; a killed job leaves
//   nothing where the file system makes files without a name, elsewhere a temporary file that
//   a later job in the folder removes;
// - a pair whose source and target are one file (by device and inode) is dropped, as is a
//   repeated source; a copy asks before it overwrites a target it produced (both sources are
//   still there), a move never overwrites one and leaves the second source where it is;
// - a move erases its source only after its target is complete and synced; across file
//   systems the targets are synced a batch at a time;
// - a failure ends the job with a message naming the file and the reason;
// - the files moved or deleted are reported however the job ends.
class FileJob {
public:
    enum class End { Completed, Cancelled, Failed };

    FileJob(JobHost& host, TFileOpKind mode, std::vector<std::string> sources,
            std::vector<std::string> destinations);

    // Prepares the lists: for a copy or move keeps the pairs whose source is a readable
    // regular file met for the first time and whose target is not that same file, and sizes
    // them; for a delete drops empty lines only.
    void SetProces();
    // The copy or move of the prepared pairs (prepared first if need be).
    End copy();
    // The delete of the prepared sources (prepared first if need be).
    End Delete();
    // SetProces, then the job of its kind.
    End run();

    // The window was asked to close: a copy or move stops after its current block or file.
    void requestCancel() { CancelRequested = true; }
    // The caption's percentage: bytes done of all (copy, move) or files begun (delete).
    int percent() const;

    // Tests watch syncing here or make it fail: fsync and syncfs. The job syncs a new file
    // that replaces another; a move to another file system syncs the file system of a batch
    // of targets (on FUSE also each file and folder) before it erases their sources.
    void setSync(TargetWriter::Sync sync) { sync_ = std::move(sync); }
    void setSyncFs(TargetWriter::Sync syncFs) { syncFs_ = std::move(syncFs); }

    // How a copy goes: pieces between firstChunk/4 and maxChunk bytes, each about a
    // messageEvery long, and a message to the window (which sees a cancel there) once
    // messageEvery has passed since the last; a zero interval: after every piece and file,
    // with pieces of firstChunk.
    struct Pace {
        size_t firstChunk;
        size_t maxChunk;
        std::chrono::milliseconds messageEvery;
    };
    static constexpr Pace kPace{1 << 20, 8 << 20, std::chrono::milliseconds(25)};
    void setPace(Pace pace) { pace_ = pace; }
    // A move across file systems makes this many files, or this many bytes, durable at once
    // before it erases their sources.
    void setBatch(size_t files, int64_t bytes) {
        batchFiles_ = files;
        batchBytes_ = bytes;
    }

    // The job's state, as the window and tests read it.
    const TFileOpKind Mode;
    // 1 + the sizes of the kept sources; the divisor of the copy percentage.
    int64_t Total = 1;
    // Copy and move: bytes copied plus the sizes of files skipped; delete: the file's index.
    int64_t Done = 0;
    // The last overwrite answer of this job; 2 and -2 are not asked again.
    int32_t OverwriteMode = 0;
    std::string CurrentName;
    bool CancelRequested = false;
    std::vector<std::string> Sources;
    std::vector<std::string> Destinations;
    std::vector<int64_t> Sizes;

private:
    enum class Step { Next, Cancelled, Failed };
    enum class TargetState { Absent, Existing, SameFile, Produced, Folder };
    // A file copied to another file system whose source goes once it is on the disk.
    struct Pending {
        size_t pair;
        sys::FileId source;
        sys::FileId target;
        bool synced;
    };
    struct Made {
        sys::FileId id;
        std::string from;
    };
    enum class Decision { Create, Replace, Leave, Skip, Cancel, Fail };
    // How putting a file in the target's place ended: an errno value (0: placed), or another
    // decision about the pair when its target changed meanwhile.
    struct Placing {
        int error;
        std::optional<Decision> otherwise;
    };

    bool keepPair(size_t i);
    TargetState targetState(size_t i) const;
    // What the target's state decides without a question; none for an existing file.
    std::optional<Decision> settled(size_t i);
    // Before the pair: asks about an existing target unless 2 or -2 was answered.
    Decision decide(size_t i);
    // Right before an overwrite: the target may have become the source or a file of this job.
    Decision recheck(size_t i);
    Step stepFor(Decision decision, size_t i);
    Placing placeTarget(size_t i, bool replace, const std::function<int(bool replace)>& attempt);
    Step transfer(size_t i);
    // Across file systems sets otherFileSystem, replace telling what was decided meanwhile.
    Step moveByRename(size_t i, bool& replace, bool& otherFileSystem);
    Step copyThrough(size_t i, bool replace);
    Step skip(size_t i);
    Step fail(size_t i, const std::string& reason);
    Step failWith(const std::string& text);
    // Starts the sync of the batch, once the sync before it has ended and erased its sources.
    Step settleBatch();
    // finishSync; when the sync failed, the targets of the batch copied since go too.
    Step collectSync();
    // Removes a batch's targets that are still the job's files, when it cannot be moved.
    void dropTargets(const std::vector<Pending>& batch);
    // Starts syncing the batch's targets on a thread of its own.
    Step startSync();
    // Waits for the running sync, then erases its batch's sources.
    Step finishSync();
    // The hooks, one call at a time: the sync of a batch runs beside the job's own syncs.
    int syncFile(int fd);
    int syncFileSystem(int fd);
    void report(const std::vector<std::string>& files, const std::vector<std::string>& newNames);
    void progress();
    // A message is due: the pace's interval has passed since the last one.
    bool messageDue() const;
    const Made* produced(const sys::FileId& id) const;

    // How a batch's sync ended: 0 or an errno value, and the pair it failed at.
    struct Outcome {
        int error;
        size_t pair;
    };
    struct Syncing {
        std::vector<Pending> batch;
        std::future<Outcome> outcome;
    };

    JobHost& host_;
    TargetWriter::Sync sync_;
    TargetWriter::Sync syncFs_;
    std::mutex syncLock_;
    const TargetWriter::Sync lockedSync_;
    // The batch whose sync runs while the next one is copied.
    std::optional<Syncing> syncing_;
    bool prepared_ = false;
    // Per kept pair: the source as it was met, to see that what is erased is still it.
    std::vector<sys::FileId> sourceIds_;
    // The files this job made or moved into place, with their sources.
    std::vector<Made> produced_;
    // The target folders whose leftovers of killed jobs this job has removed.
    std::set<std::string> cleanedFolders_;
    std::vector<Pending> batch_;
    int64_t batchSize_ = 0;
    size_t batchFiles_ = 64;
    int64_t batchBytes_ = int64_t(512) << 20;
    Pace pace_ = kPace;
    // One copier for the job: its piece size carries from file to file, and its buffer too.
    sys::ChunkCopy copy_{0};
    std::chrono::steady_clock::time_point lastMessage_;
    std::vector<std::string> movedFrom_;
    std::vector<std::string> movedTo_;
};

} // namespace brackwel
