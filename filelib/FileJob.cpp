/*
 * Carries out one copy, move or delete job and reports through a JobHost: progress, the current
 * name, questions about existing targets, and failures. run() first prepares the pairs in
 * SetProces, dropping sources that cannot be opened, are not regular files, repeat an earlier file
 * or have no usable target, and sums their sizes; copy() or Delete() then takes the pairs in
 * order. For each pair, decide() weighs the target's state and the user's overwrite answer; a move
 * tries rename and copies through a TargetWriter only across file systems. Files copied for a move
 * are gathered into batches whose sync runs beside the next copies, and a source is unlinked only
 * after its batch is on the disk. produced_ remembers each file the job placed, so a later pair
 * cannot silently overwrite it.
 */
#include "FileJob.h"

#include "Paths.h"
#include "RenameNoReplace.h"
#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace brackwel {

namespace {

// Stands in Destinations beside each deleted path, so updateFiles gets one entry per removed file.
constexpr char kDeleteMarker[] = "delete";
constexpr char kFolderInTheWay[] = "Na mieste cieľa je priečinok.";
constexpr char kNotAFile[] = "Nie je to súbor.";
constexpr char kSourceChanged[] =
    "Súbor sa počas presunu zmenil, preto ostáva aj na pôvodnom mieste.";
constexpr char kTargetChanged[] = "Cieľový súbor sa počas presunu zmenil.";

// statfs's f_type of a FUSE mount.
constexpr decltype(statfs::f_type) kFuseMagic = 0x65735546;

// Plain functions so the constructor can store them in sync_ and syncFs_, which syncFile and
// syncFileSystem call under syncLock_.
int fsyncOf(int fd) {
    return ::fsync(fd);
}

int syncfsOf(int fd) {
    return ::syncfs(fd);
}

// Gives 0 or the errno the call left, the form placeTarget's attempts return; it must run right
// after that call, before anything else can change errno.
int errnoOf(int result) {
    return result == 0 ? 0 : errno;
}

} // namespace

// lockedSync_ routes the TargetWriter's syncs through syncFile, so they take syncLock_ just as the
// batch's sync task does.
FileJob::FileJob(JobHost& host, TFileOpKind mode, std::vector<std::string> sources,
                 std::vector<std::string> destinations)
    : Mode(mode), Sources(std::move(sources)), Destinations(std::move(destinations)), host_(host),
      sync_(fsyncOf), syncFs_(syncfsOf), lockedSync_([this](int fd) { return syncFile(fd); }) {}

// SetProces runs first, so copy() and Delete() find prepared_ set and do not prepare again; an
// unknown Mode is still prepared before it returns Failed.
FileJob::End FileJob::run() {
    SetProces();
    switch (Mode) {
    case foCopy:
    case foMove:
        return copy();
    case foDelete:
        return Delete();
    default:
        return End::Failed;
    }
}

// Delete counts files: Done is the index of the file in hand, so with 4 sources and Done 2 this
// gives 50. Copy and move count bytes against Total, which starts at 1: Done 300 of Total 1201
// gives 24, clamped to 0..100.
int FileJob::percent() const {
    if (Mode == foDelete)
        return Sources.empty() ? 0 : int(Done * 100 / int64_t(Sources.size()));
    return int(std::clamp<int64_t>(Done * 100 / std::max<int64_t>(Total, 1), 0, 100));
}

// Total starts at 1 so percent never divides by zero. A delete only loses empty paths; a copy or
// move gets one destination per source, and a missing line becomes empty, which keepPair drops.
void FileJob::SetProces() {
    prepared_ = true;
    Total = 1;
    Done = 0;
    host_.showProgress(0);
    if (Mode == foDelete) {
        std::erase(Sources, std::string());
        return;
    }
    Destinations.resize(Sources.size());
    size_t i = 0;
    // i moves on only when a pair is kept; a dropped pair is erased from both lists, so the next
    // pair slides into the same index.
    while (i < Sources.size()) {
        host_.showFile(paths::nameOf(Sources[i]));
        if (keepPair(i)) {
            ++i;
        } else {
            Sources.erase(Sources.begin() + ptrdiff_t(i));
            Destinations.erase(Destinations.begin() + ptrdiff_t(i));
        }
        // Shows how far the check has got, e.g. 2 kept of 4 remaining gives 50.
        host_.showProgress(Sources.empty() ? 0 : int(i * 100 / Sources.size()));
    }
}

bool FileJob::keepPair(size_t i) {
    // O_NONBLOCK keeps the open from waiting on a FIFO or device; fstat on the opened descriptor
    // then turns away anything that is not a regular file.
    sys::UniqueFd source(::open(Sources[i].c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (!source || ::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const sys::FileId id = sys::idOf(st);
    // A file already taken under another path (for example a second link to it) is moved or copied
    // only once.
    if (std::find(sourceIds_.begin(), sourceIds_.end(), id) != sourceIds_.end())
        return false;
    // A pair whose target is already the source itself needs no work.
    if (Destinations[i].empty() || sys::idOf(Destinations[i]) == id)
        return false;
    // sourceIds_ and Sizes grow only for kept pairs, so they stay aligned by index with Sources
    // and Destinations.
    sourceIds_.push_back(id);
    Sizes.push_back(st.st_size);
    Total += st.st_size;
    return true;
}

FileJob::End FileJob::copy() {
    if (!prepared_)
        SetProces();
    // A "for all" answer from an earlier run must not decide this one's first question.
    OverwriteMode = 0;
    Done = 0;
    host_.showProgress(0);
    End end = End::Completed;
    // Stops at the first pair that ends in Cancelled or Failed.
    for (size_t i = 0; i < Sources.size() && end == End::Completed; ++i) {
        CurrentName = paths::nameOf(Sources[i]);
        host_.showFile(CurrentName);
        const Step step = transfer(i);
        if (step == Step::Cancelled)
            end = End::Cancelled;
        else if (step == Step::Failed)
            end = End::Failed;
    }
    if (Mode == foMove) {
        // What was copied before the job ended is still moved, once it is on the disk.
        if (settleBatch() == Step::Failed || collectSync() == Step::Failed)
            end = End::Failed;
        // Reported even after a cancel or failure, so the host learns about every move that took
        // place.
        report(movedFrom_, movedTo_);
    }
    return end;
}

// Destinations is reused to hold kDeleteMarker for each deleted file. On the first failure, only
// the files deleted so far are reported. Example: the third of 4 unlinked gives 75.
FileJob::End FileJob::Delete() {
    if (!prepared_)
        SetProces();
    Done = 0;
    host_.showProgress(0);
    Destinations.clear();
    std::vector<std::string> deleted;
    for (size_t i = 0; i < Sources.size(); ++i) {
        CurrentName = paths::nameOf(Sources[i]);
        host_.showFile(CurrentName);
        Done = int64_t(i);
        // A file already gone is what the user asked for.
        const int error = ::unlink(Sources[i].c_str()) == 0 ? 0 : errno;
        if (error != 0 && error != ENOENT) {
            host_.showFailure("Súbor " + Sources[i] + " sa nedá zmazať.\r" + reasonOf(error));
            report(deleted, Destinations);
            return End::Failed;
        }
        deleted.push_back(Sources[i]);
        Destinations.push_back(kDeleteMarker);
        host_.showProgress(int((i + 1) * 100 / Sources.size()));
    }
    // Every source was either unlinked or already gone, so all are reported.
    report(Sources, Destinations);
    return End::Completed;
}

FileJob::TargetState FileJob::targetState(size_t i) const {
    const std::string& target = Destinations[i];
    struct stat st {};
    // lstat first, so a dangling link still counts as a taken name.
    if (::lstat(target.c_str(), &st) != 0)
        return TargetState::Absent;
    // A link whose file is missing still takes the name.
    if (::stat(target.c_str(), &st) != 0)
        return TargetState::Existing;
    const sys::FileId id = sys::idOf(st);
    // sourceIds_ is indexed like Destinations because keepPair fills both for the same kept pairs.
    if (id == sourceIds_[i])
        return TargetState::SameFile;
    if (produced(id))
        return TargetState::Produced;
    return S_ISDIR(st.st_mode) ? TargetState::Folder : TargetState::Existing;
}

// Returns the decision that needs no question; nullopt means the user must be asked (an existing
// file, or in a copy a file this job made). A folder in the way is reported here through fail().
std::optional<FileJob::Decision> FileJob::settled(size_t i) {
    switch (targetState(i)) {
    case TargetState::Absent:
        return Decision::Create;
    case TargetState::SameFile:
        return Decision::Leave;
    case TargetState::Produced:
        // A copy asks as about any file: both sources are still there, whatever the answer.
        if (Mode != foMove)
            return std::nullopt;
        // A move's earlier source is gone: overwriting its file would lose it.
        if (const auto id = sys::idOf(Destinations[i]); id && produced(*id))
            host_.showWarning("Súbor " + Sources[i] + " sa nepresunie do " + Destinations[i] +
                              ", lebo tam tento presun už presunul súbor " + produced(*id)->from +
                              ".\rSúbor ostáva na pôvodnom mieste.");
        return Decision::Skip;
    case TargetState::Folder:
        fail(i, kFolderInTheWay);
        return Decision::Fail;
    case TargetState::Existing:
        break;
    }
    return std::nullopt;
}

// Answers 2 and -2 hold for the rest of the job and are not asked again; 1 and -1 hold for this
// file only. Any other answer cancels.
FileJob::Decision FileJob::decide(size_t i) {
    if (const auto decision = settled(i))
        return *decision;
    if (OverwriteMode != 2 && OverwriteMode != -2)
        OverwriteMode = host_.askOverwrite(Destinations[i]);
    switch (OverwriteMode) {
    case 1:
    case 2:
        return Decision::Replace;
    case -1:
    case -2:
        return Decision::Skip;
    default:
        return Decision::Cancel;
    }
}

// Looks at the target again just before replacing. If it has gone, Replace still stands, since
// replacing also takes a free name; a case that would need a question keeps the user's earlier
// Replace. Leave, Skip and Fail pass through.
FileJob::Decision FileJob::recheck(size_t i) {
    const auto decision = settled(i);
    return !decision || *decision == Decision::Create ? Decision::Replace : *decision;
}

// Leave and Skip count the file's bytes as done; Fail was already reported by settled, so it only
// ends the job.
FileJob::Step FileJob::stepFor(Decision decision, size_t i) {
    switch (decision) {
    case Decision::Leave:
    case Decision::Skip:
        return skip(i);
    case Decision::Cancel:
        return Step::Cancelled;
    default:
        return Step::Failed;
    }
}

// Runs attempt until the target is placed or another decision ends it. Example: decide said
// Create, the attempt gets EEXIST because the name was taken meanwhile, and the user answers 1;
// replace turns true, recheck gives Replace and the next attempt overwrites. The result holds
// either attempt's error or that other decision in otherwise.
FileJob::Placing FileJob::placeTarget(size_t i, bool replace,
                                      const std::function<int(bool replace)>& attempt) {
    for (;;) {
        Decision decision = replace ? recheck(i) : Decision::Create;
        if (decision == Decision::Create || decision == Decision::Replace) {
            const int error = attempt(replace);
            // When replacing, EEXIST is a plain error and is not asked about again.
            if (error != EEXIST || replace)
                return {error, std::nullopt};
            // The name was taken meanwhile: the user decides about the new file there.
            decision = decide(i);
            if (decision == Decision::Create || decision == Decision::Replace) {
                replace = decision == Decision::Replace;
                continue;
            }
        }
        return {0, decision};
    }
}

// A move falls back to copyThrough only when rename reports another file system, keeping the
// replace flag as placeTarget left it.
FileJob::Step FileJob::transfer(size_t i) {
    const Decision decision = decide(i);
    if (decision != Decision::Create && decision != Decision::Replace)
        return stepFor(decision, i);
    bool replace = decision == Decision::Replace;
    if (Mode == foMove) {
        bool otherFileSystem = false;
        const Step step = moveByRename(i, replace, otherFileSystem);
        if (!otherFileSystem)
            return step;
    }
    return copyThrough(i, replace);
}

// replace is taken by reference, so a switch to replacing made inside placeTarget carries over
// into copyThrough. A rename needs no sync batch: the source name is gone at once, so the pair is
// recorded as moved right away.
FileJob::Step FileJob::moveByRename(size_t i, bool& replace, bool& otherFileSystem) {
    const char* source = Sources[i].c_str();
    const char* target = Destinations[i].c_str();
    const Placing placing = placeTarget(i, replace, [&](bool over) {
        replace = over;
        return over ? errnoOf(::rename(source, target)) : sys::renameUnlessTaken(source, target);
    });
    if (placing.otherwise)
        return stepFor(*placing.otherwise, i);
    // The returned step is ignored here; transfer goes on to copy.
    if (placing.error == EXDEV) {
        otherFileSystem = true;
        return Step::Next;
    }
    if (placing.error != 0)
        return fail(i, reasonForTarget(placing.error, Destinations[i]));
    if (const auto id = sys::idOf(Destinations[i]))
        produced_.push_back({*id, Sources[i]});
    movedFrom_.push_back(Sources[i]);
    movedTo_.push_back(Destinations[i]);
    Done += Sizes[i];
    if (messageDue())
        progress();
    // No blocks here: the file is the unit at which a close of the window is seen.
    return CancelRequested ? Step::Cancelled : Step::Next;
}

// The source is opened and checked again, since it may have changed since SetProces. A negative
// freeSpace means unknown and lets the copy go on; declining to retry cancels the job.
FileJob::Step FileJob::copyThrough(size_t i, bool replace) {
    const std::string& source = Sources[i];
    const std::string& target = Destinations[i];
    sys::UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (!in || ::fstat(in.get(), &st) != 0)
        return fail(i, reasonOf(errno));
    if (!S_ISREG(st.st_mode))
        return fail(i, kNotAFile);
    const sys::FileId sourceId = sys::idOf(st);

    const std::string folder = paths::folderOf(target);
    for (;;) {
        const int64_t free = host_.freeSpace(folder);
        if (free < 0 || st.st_size <= free)
            break;
        if (!host_.askRetryFreeSpace())
            return Step::Cancelled;
    }

    // Only a file that replaces another must be on the disk before it is placed; one whose
    // source goes is synced with its batch before the source is erased; a copy under a new
    // name puts nothing at risk.
    TargetWriter out;
    const auto durability = replace          ? TargetWriter::Durability::Now
                            : Mode == foMove ? TargetWriter::Durability::Later
                                             : TargetWriter::Durability::None;
    if (const int error = out.open(target, durability))
        return fail(i, reasonForTarget(error, target));
    // Chunk 0 means the job's first copied file; later files start from the size the previous one
    // reached.
    if (copy_.chunk() == 0)
        copy_.setChunk(pace_.firstChunk);
    copy_.restart();
    int64_t copied = 0;
    for (;;) {
        const auto started = std::chrono::steady_clock::now();
        // copyBlock returns the bytes copied, 0 at the end of the file, or a negated errno.
        const int64_t n = out.copyBlock(in.get(), copy_);
        if (n < 0)
            return fail(i, reasonOf(int(-n)));
        copied += n;
        Done += n;
        // Pieces that take about a message's interval: few calls on a fast disk, and a cancel
        // seen soon on a slow one.
        const auto took = std::chrono::steady_clock::now() - started;
        const size_t chunk = copy_.chunk();
        // Example: a block that took under a quarter of messageEvery doubles the chunk, up to
        // maxChunk; one that took longer than messageEvery halves it, down to a quarter of
        // firstChunk.
        if (pace_.messageEvery.count() > 0 && n > 0) {
            if (took < pace_.messageEvery / 4 && chunk < pace_.maxChunk)
                copy_.setChunk(chunk * 2);
            else if (took > pace_.messageEvery && chunk > pace_.firstChunk / 4)
                copy_.setChunk(chunk / 2);
        }
        if (messageDue())
            progress();
        if (CancelRequested)
            return Step::Cancelled;
        // The end of the file is checked only after progress and cancel, so a cancel seen on the
        // last block still ends the job as Cancelled.
        if (n == 0)
            break;
    }
    // A moved file keeps its extended attributes and ACL, as with mv; a copy, as with cp, not.
    if (const int error =
            out.finish(st.st_mode & 0777, lockedSync_, Mode == foMove ? in.get() : -1))
        return fail(i, reasonOf(error));

    const Placing placing =
        placeTarget(i, replace, [&](bool over) { return out.place(over, lockedSync_); });
    // The file was not placed, so its bytes leave Done before stepFor may count Sizes[i] again for
    // a skip.
    if (placing.otherwise) {
        Done -= copied;
        return stepFor(*placing.otherwise, i);
    }
    if (placing.error != 0)
        return fail(i, reasonForTarget(placing.error, target));
    // What killed jobs left in the folder goes with this one.
    if (cleanedFolders_.insert(folder).second)
        out.removeLeftovers();
    // Recorded for copies too, so a later pair in a copy asks before overwriting this file.
    produced_.push_back({out.id(), source});
    if (Mode != foMove)
        return Step::Next;

    // The source stays for now; the pair waits in the batch with both ids and whether the writer
    // already synced the target.
    batch_.push_back({i, sourceId, out.id(), out.synced()});
    batchSize_ += Sizes[i];
    // A batch closes at batchFiles_ files or batchBytes_ bytes, whichever comes first.
    if (batch_.size() >= batchFiles_ || batchSize_ >= batchBytes_)
        return settleBatch();
    // A sync that has ended meanwhile lets its sources go now.
    if (syncing_ &&
        syncing_->outcome.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        return collectSync();
    return Step::Next;
}

// The previous batch's sync is collected first, so at most one sync runs at a time.
FileJob::Step FileJob::settleBatch() {
    if (collectSync() == Step::Failed)
        return Step::Failed;
    return startSync();
}

// On failure the batch still being filled is undone too: its targets go and its sources stay.
FileJob::Step FileJob::collectSync() {
    if (finishSync() == Step::Next)
        return Step::Next;
    // The job stops there; what it copied since is no move either.
    dropTargets(batch_);
    batch_.clear();
    batchSize_ = 0;
    return Step::Failed;
}

// A target is unlinked only while its id is still the written file's, so a file put there by
// something else is left alone.
void FileJob::dropTargets(const std::vector<Pending>& batch) {
    // Until a batch is on the disk its targets are not the files' only copies: those still
    // the job's files go again, and every source of the batch stays.
    for (const Pending& pending : batch)
        if (sys::idOf(Destinations[pending.pair]) == pending.target)
            ::unlink(Destinations[pending.pair].c_str());
}

// batch_ is emptied so the next files can gather while this batch syncs. Each distinct target
// folder is opened once; only the first folder on each device syncs its file system, so syncfs
// runs once per file system.
FileJob::Step FileJob::startSync() {
    std::vector<Pending> batch = std::move(batch_);
    batch_.clear();
    batchSize_ = 0;
    if (batch.empty())
        return Step::Next;

    // One syncfs for each file system writes the batch out at once. A FUSE file system may
    // ignore syncfs, so there each file and folder is synced too; elsewhere a sync of each
    // file after the syncfs would only make the disk flush its cache once per file.
    struct Folder {
        std::string path;
        sys::UniqueFd fd;
        size_t firstPair;
        bool fileByFile;
        bool syncsFileSystem;
    };
    struct File {
        sys::UniqueFd fd;
        size_t pair;
    };
    std::vector<Folder> folders;
    std::vector<File> files;
    std::vector<dev_t> devices;
    const auto failing = [&](size_t pair, const std::string& reason) {
        dropTargets(batch);
        return fail(pair, reason);
    };
    for (const Pending& pending : batch) {
        const std::string path = paths::folderOf(Destinations[pending.pair]);
        auto folder = std::find_if(folders.begin(), folders.end(),
                                   [&](const Folder& f) { return f.path == path; });
        if (folder == folders.end()) {
            sys::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            struct stat st {};
            struct statfs fs {};
            if (!fd || ::fstat(fd.get(), &st) != 0 || ::fstatfs(fd.get(), &fs) != 0)
                return failing(pending.pair, reasonOf(errno));
            const bool newDevice =
                std::find(devices.begin(), devices.end(), st.st_dev) == devices.end();
            devices.push_back(st.st_dev);
            folders.push_back(
                {path, std::move(fd), pending.pair, fs.f_type == kFuseMagic, newDevice});
            folder = folders.end() - 1;
        }
        const std::string& target = Destinations[pending.pair];
        // O_NOFOLLOW and the id check make sure the name still holds the file that was written.
        sys::UniqueFd file(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
        struct stat st {};
        if (!file || ::fstat(file.get(), &st) != 0 || sys::idOf(st) != pending.target)
            return failing(pending.pair, kTargetChanged);
        // Single files are synced only on FUSE, and only when the writer has not synced them
        // already.
        if (folder->fileByFile && !pending.synced)
            files.push_back({std::move(file), pending.pair});
    }

    // The sync runs beside the copy of the next batch (on a thread where one can be had, else
    // when it is collected); its sources go once it has ended.
    syncing_.emplace();
    syncing_->batch = std::move(batch);
    // The task may run on its own thread or be deferred until get(). It owns the descriptors,
    // syncs file systems, then files, then folders, and returns the errno and the pair to name, or
    // {0, 0}.
    syncing_->outcome =
        std::async(std::launch::async | std::launch::deferred,
                   [this, folders = std::move(folders), files = std::move(files)]() -> Outcome {
                       for (const Folder& folder : folders)
                           if (folder.syncsFileSystem && syncFileSystem(folder.fd.get()) != 0)
                               return {errno, folder.firstPair};
                       for (const File& file : files)
                           if (syncFile(file.fd.get()) != 0)
                               return {errno, file.pair};
                       for (const Folder& folder : folders)
                           if (folder.fileByFile && syncFile(folder.fd.get()) != 0)
                               return {errno, folder.firstPair};
                       return {0, 0};
                   });
    return Step::Next;
}

FileJob::Step FileJob::finishSync() {
    if (!syncing_)
        return Step::Next;
    // get() waits for the task, or runs it here if it was deferred; syncing_ is reset before the
    // outcome is handled.
    const Outcome outcome = syncing_->outcome.get();
    const std::vector<Pending> batch = std::move(syncing_->batch);
    syncing_.reset();
    if (outcome.error != 0) {
        dropTargets(batch);
        return fail(outcome.pair, reasonOf(outcome.error));
    }
    // The source goes only when it is still the file that was copied.
    for (const Pending& pending : batch) {
        const std::string& source = Sources[pending.pair];
        const std::string& target = Destinations[pending.pair];
        // Stops at the first source that is no longer the copied file, or that is the target
        // itself; sources later in the batch stay and are not reported as moved.
        if (sys::idOf(source) != pending.source || pending.source == pending.target)
            return fail(pending.pair, kSourceChanged);
        if (::unlink(source.c_str()) != 0) {
            const int error = errno;
            return failWith("Súbor " + source + " sa skopíroval do " + target +
                            ", ale nedá sa odstrániť.\r" + reasonOf(error));
        }
        movedFrom_.push_back(source);
        movedTo_.push_back(target);
    }
    return Step::Next;
}

// syncLock_ keeps the sync task and the writer's syncs on the calling thread from running at the
// same time.
int FileJob::syncFile(int fd) {
    const std::lock_guard<std::mutex> lock(syncLock_);
    return sync_(fd);
}

int FileJob::syncFileSystem(int fd) {
    const std::lock_guard<std::mutex> lock(syncLock_);
    return syncFs_(fd);
}

// A skipped file's bytes still count as done, so progress can reach 100.
FileJob::Step FileJob::skip(size_t i) {
    Done += Sizes[i];
    if (messageDue())
        progress();
    return Step::Next;
}

// Returns Step::Failed so callers can end with return fail(...); the reason follows the sentence
// after a CR.
FileJob::Step FileJob::fail(size_t i, const std::string& reason) {
    const char* verb = Mode == foMove ? " sa nedá presunúť do " : " sa nedá skopírovať do ";
    return failWith("Súbor " + Sources[i] + verb + Destinations[i] + ".\r" + reason);
}

FileJob::Step FileJob::failWith(const std::string& text) {
    host_.showFailure(text);
    return Step::Failed;
}

// The host is told nothing when no file changed.
void FileJob::report(const std::vector<std::string>& files,
                     const std::vector<std::string>& newNames) {
    if (!files.empty())
        host_.updateFiles(files, newNames);
}

// Restarts the interval that messageDue measures.
void FileJob::progress() {
    lastMessage_ = std::chrono::steady_clock::now();
    host_.showProgress(percent());
}

bool FileJob::messageDue() const {
    return std::chrono::steady_clock::now() - lastMessage_ >= pace_.messageEvery;
}

// A linear search; the pointer is valid only until produced_ grows again.
const FileJob::Made* FileJob::produced(const sys::FileId& id) const {
    const auto made =
        std::find_if(produced_.begin(), produced_.end(), [&](const Made& m) { return m.id == id; });
    return made == produced_.end() ? nullptr : &*made;
}

} // namespace brackwel
