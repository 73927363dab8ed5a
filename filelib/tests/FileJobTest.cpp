// The jobs without a window: what they do to real files in a scratch folder, what they ask
// and what they report.
#include "FileJob.h"
#include "FakeHost.h"
#include "RenameStandIns.h"
#include "Scratch.h"
#include "ScratchMount.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <thread>

using brackwel::FileJob;
using End = FileJob::End;
using Lines = std::vector<std::string>;

namespace {

// A job over the lists, run to its end with the host's answers.
struct JobRun {
    // The tests read its records after the run (asked, failures, warnings, notices, percents) and
    // set its answers and onProgress before it.
    FakeHost host;
    std::unique_ptr<FileJob> job;
    // The job's result, valid once the constructor has returned.
    End end = End::Completed;

    // Runs the whole job inside the constructor: setUp comes after the test pace is set and before
    // run, so it can give answers, replace the sync calls, set the batch size or override the
    // pace.
    JobRun(TFileOpKind mode, Lines sources, Lines destinations,
           const std::function<void(JobRun&)>& setUp = {}) {
        job = std::make_unique<FileJob>(host, mode, std::move(sources), std::move(destinations));
        // Gives the host the job, so that callbacks on the host side can reach it.
        host.job = job.get();
        // Pieces of 100000 bytes and a message after each, so that tests can act between them.
        job->setPace({100000, 100000, std::chrono::milliseconds(0)});
        if (setUp)
            setUp(*this);
        end = job->run();
    }
};

// Keeps the names that do not start with the temporary prefix .brackwel-, as rfind at position 0
// only matches at the start; tests compare the result with the full listing to show that no
// temporary file is left.
std::vector<std::string> notTemporary(const std::vector<std::string>& names) {
    std::vector<std::string> result;
    for (const auto& name : names)
        if (name.rfind(".brackwel-", 0) != 0)
            result.push_back(name);
    return result;
}

// /dev/shm when it is another file system than the scratch folders, where a move must copy.
bool otherFileSystemAtShm() {
    Scratch here;
    struct stat shm {
    }, tmp{};
    // Two paths are on different file systems when their st_dev differs; a failing stat on either
    // gives false, and the cross-file-system tests then skip.
    return ::stat("/dev/shm", &shm) == 0 && ::stat(here.dir().c_str(), &tmp) == 0 &&
           shm.st_dev != tmp.st_dev;
}

// Where targets go so that the job copies them: a scratch beside the sources for a copy, on
// another file system for a move (which would only rename on the same one); none when there
// is no other file system.
std::optional<std::string> copyingBase(TFileOpKind mode) {
    if (mode == foCopy)
        return "";
    if (otherFileSystemAtShm())
        return "/dev/shm";
    return std::nullopt;
}

// A test over the job kinds that copy a file's bytes: a copy, and a move to another file system.
class CopyingJob : public ::testing::TestWithParam<TFileOpKind> {
protected:
    void SetUp() override {
        const auto found = copyingBase(GetParam());
        // Only a move can lack a base, and then the test is skipped rather than run as a mere
        // rename.
        if (!found)
            GTEST_SKIP() << "no second file system at /dev/shm: a move would only rename";
        base = *found;
    }
    TFileOpKind mode() const { return GetParam(); }
    std::string base;
};

std::string kindName(const ::testing::TestParamInfo<TFileOpKind>& info) {
    // Gives the instantiated tests the suffixes Copy and MoveToAnotherFileSystem instead of
    // parameter numbers.
    return info.param == foCopy ? "Copy" : "MoveToAnotherFileSystem";
}

// Counts the job's syncs (fsync and syncfs), which still happen.
void countSyncs(JobRun& run, int& syncs) {
    // Both kinds of sync count into the one counter and still make the real call, so the job goes
    // on as usual.
    run.job->setSync([&syncs](int fd) {
        ++syncs;
        return ::fsync(fd);
    });
    run.job->setSyncFs([&syncs](int fd) {
        ++syncs;
        return ::syncfs(fd);
    });
}

ino_t inodeOf(const std::string& path) {
    // A failing stat leaves st zeroed, so a missing path gives inode 0.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

} // namespace

// Sizes 0, 1000, 200000 (two whole blocks) and 250001, and modes from 0444 to 0755, each to be
// found again on its target.
TEST(FileJob, CopyAndMoveGiveTargetsTheContentAndModeOfTheirSources) {
    const struct {
        const char* name;
        size_t size;
        mode_t mode;
    } files[] = {
        {"empty.mp3", 0, 0644},    {"small.mp3", 1000, 0600}, {"blocks.mp3", 200000, 0755},
        {"odd.mp3", 250001, 0444}, {"Čaj é.mp3", 3, 0640},
    };
    for (TFileOpKind mode : {foCopy, foMove}) {
        SCOPED_TRACE(mode == foCopy ? "copy" : "move");
        Scratch scratch;
        Lines sources, targets;
        for (const auto& f : files) {
            sources.push_back(
                scratch.file(std::string("src/") + f.name, patterned(f.size, f.name[0]), f.mode));
            // scratch.folder returns the folder's path ending in a slash, to which the name is
            // appended.
            targets.push_back(scratch.folder("dst") + f.name);
        }
        JobRun run(mode, sources, targets);
        EXPECT_EQ(run.end, End::Completed);
        EXPECT_TRUE(run.host.failures.empty());
        // No target exists, so the job must ask nothing.
        EXPECT_TRUE(run.host.asked.empty());
        for (size_t i = 0; i < std::size(files); ++i) {
            SCOPED_TRACE(files[i].name);
            EXPECT_EQ(contentOf(targets[i]), patterned(files[i].size, files[i].name[0]));
            EXPECT_EQ(modeOf(targets[i]), int(files[i].mode));
            EXPECT_EQ(exists(sources[i]), mode == foCopy);
        }
        EXPECT_EQ(scratch.names("dst").size(), std::size(files)) << "no temporary file left";
        // A copy reports nothing to the host program; a move reports all its pairs in one notice,
        // the sources as files and the targets as new names.
        if (mode == foCopy) {
            EXPECT_TRUE(run.host.notices.empty());
        } else {
            ASSERT_EQ(run.host.notices.size(), 1u);
            EXPECT_EQ(run.host.notices[0].files, sources);
            EXPECT_EQ(run.host.notices[0].newNames, targets);
        }
    }
}

TEST(FileJob, CopyGoesInBlocksOfOneHundredThousandBytesWithAnEmptyLastRead) {
    Scratch scratch;
    const std::string source = scratch.file("a.mp3", patterned(200000));
    JobRun run(foCopy, {source}, {scratch.path("b.mp3")});
    // After preparation: the start of the copy, two full blocks and the empty read.
    const std::vector<int64_t> copyPhase(run.host.doneAtProgress.end() - 4,
                                         run.host.doneAtProgress.end());
    EXPECT_EQ(copyPhase, (std::vector<int64_t>{0, 100000, 200000, 200000}));
    // Total is the sum of the sizes plus one, so a finished copy shows 200000 × 100 / 200001,
    // which truncates to 99, not 100.
    EXPECT_EQ(run.job->Total, 200001);
    EXPECT_EQ(run.job->percent(), 99);
}

TEST(FileJob, MoveToAnotherFileSystemCopiesThenErasesTheSource) {
    if (!otherFileSystemAtShm())
        GTEST_SKIP() << "no second file system at /dev/shm";
    Scratch here;
    Scratch there("/dev/shm");
    const std::string source = here.file("a.mp3", patterned(150000), 0640);
    const std::string existing = there.file("a.mp3", "old");
    // The target exists, so the one overwrite question comes and is answered 1, overwrite.
    JobRun run(foMove, {source}, {existing}, [](JobRun& r) { r.host.overwriteAnswers = {1}; });
    EXPECT_EQ(run.end, End::Completed);
    EXPECT_EQ(contentOf(existing), patterned(150000));
    EXPECT_EQ(modeOf(existing), 0640);
    EXPECT_FALSE(exists(source));
    ASSERT_EQ(run.host.notices.size(), 1u);
    EXPECT_EQ(run.host.notices[0].files, Lines{source});
    // No name with the temporary prefix is left at the target.
    EXPECT_EQ(notTemporary(there.names()), there.names());
}

// Answers: 1 overwrites and asks again, 2 overwrites this file and all later ones, -1 skips and
// asks again, -2 skips this and all later ones, 0 cancels, and any other value counts as a cancel.
TEST(FileJob, OverwriteAnswersAndTheirMemory) {
    // Three sources onto three existing targets; "x" copied, "-" left as it was.
    const struct {
        const char* what;
        std::deque<int32_t> answers;
        size_t questions;
        const char* result;
        End end;
    } cases[] = {
        {"overwrite all at the first", {2}, 1, "xxx", End::Completed},
        {"skip all at the first", {-2}, 1, "---", End::Completed},
        {"overwrite asks again", {1, 1, 1}, 3, "xxx", End::Completed},
        {"skip asks again", {-1, 1, -1}, 3, "-x-", End::Completed},
        {"skip all after an overwrite", {1, -2}, 2, "x--", End::Completed},
        {"cancel at the second", {1, 0}, 2, "x--", End::Cancelled},
        {"cancel at the first", {0}, 1, "---", End::Cancelled},
        {"an answer the question never gives", {7}, 1, "---", End::Cancelled},
    };
    for (TFileOpKind mode : {foCopy, foMove}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(mode == foCopy ? "copy: " : "move: ") + c.what);
            Scratch scratch;
            Lines sources, targets;
            for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
                sources.push_back(scratch.file(std::string("src/") + name, "new"));
                targets.push_back(scratch.file(std::string("dst/") + name, "old"));
            }
            // Trace of the case skip asks again, {-1, 1, -1}: a is skipped, b overwritten, c
            // skipped, three questions in all, giving -x-.
            JobRun run(mode, sources, targets,
                       [&](JobRun& r) { r.host.overwriteAnswers = c.answers; });
            EXPECT_EQ(run.end, c.end);
            // questions counts what the job asked, which an all-files answer cuts short.
            EXPECT_EQ(run.host.asked.size(), c.questions);
            Lines moved, movedTo;
            for (size_t i = 0; i < 3; ++i) {
                const bool copied = c.result[i] == 'x';
                EXPECT_EQ(contentOf(targets[i]), copied ? "new" : "old") << i;
                // A move erases a source only when its target got the new content.
                EXPECT_EQ(exists(sources[i]), mode == foCopy || !copied) << i;
                if (copied) {
                    moved.push_back(sources[i]);
                    movedTo.push_back(targets[i]);
                }
            }
            // A move reports exactly the pairs it moved, however it ended.
            if (mode == foMove && !moved.empty()) {
                ASSERT_EQ(run.host.notices.size(), 1u);
                EXPECT_EQ(run.host.notices[0].files, moved);
                EXPECT_EQ(run.host.notices[0].newNames, movedTo);
            } else {
                EXPECT_TRUE(run.host.notices.empty());
            }
            if (c.end == End::Completed) { // skipped sizes count too
                // Each file holds the 3 bytes new, so Total is 3 + 3 + 3 + 1 = 10, and a completed
                // job, skipped files included, has Done 9.
                EXPECT_EQ(run.job->Done, run.job->Total - 1);
            }
            EXPECT_EQ(notTemporary(scratch.names("dst")), scratch.names("dst"));
        }
    }
}

TEST(FileJob, AnOverwriteAnswerLastsOneJobOnly) {
    Scratch scratch;
    const std::string a = scratch.file("a.mp3", "new"), b = scratch.file("b.mp3", "new");
    const std::string ta = scratch.file("t/a.mp3", "old"), tb = scratch.file("t/b.mp3", "old");
    JobRun first(foCopy, {a, b}, {ta, tb}, [](JobRun& r) { r.host.overwriteAnswers = {2}; });
    // The first job's answer 2 does not carry over: the second job asks about ta again, and only
    // once, since its -2 then skips b too.
    EXPECT_EQ(first.host.asked, (Lines{ta}));
    JobRun second(foCopy, {a, b}, {ta, tb}, [](JobRun& r) { r.host.overwriteAnswers = {-2}; });
    EXPECT_EQ(second.host.asked, (Lines{ta}));
    // The job keeps an all-files answer in OverwriteMode.
    EXPECT_EQ(second.job->OverwriteMode, -2);
}

TEST_P(CopyingJob, FreeSpaceQuestion) {
    const struct {
        const char* what;
        std::deque<bool> answers;
        int64_t freeAfterFirstYes;
        int questions;
        bool copied;
    } cases[] = {
        {"No ends the job", {false}, 0, 1, false},
        {"Yes asks again while the room is missing", {true, true, false}, 0, 3, false},
        {"Yes after room was made copies", {true}, 1 << 20, 1, true},
    };
    // A move within one file system renames and needs no room; across file systems it copies.
    {
        const TFileOpKind mode = this->mode();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            Scratch here;
            Scratch there(base);
            const std::string first = here.file("first.mp3", "tiny");
            const std::string source = here.file("a.mp3", patterned(1000));
            const std::string firstTarget = there.path("first.mp3");
            const std::string target = there.path("a.mp3");
            JobRun run(mode, {first, source}, {firstTarget, target}, [&](JobRun& r) {
                r.host.freeSpaceAnswers = c.answers;
                // Worked cases: free space is 100 bytes until the first question, then
                // freeAfterFirstYes. first.mp3 (4 bytes) fits and a.mp3 (1000 bytes) does not, so
                // the question comes at a.mp3; with 0 after it every Yes asks again, with 1 << 20
                // a single Yes lets the copy go on.
                r.host.freeSpaceOf = [&r, &c](const std::string&) {
                    return r.host.freeSpaceQuestions == 0 ? 100 : c.freeAfterFirstYes;
                };
            });
            EXPECT_EQ(run.host.freeSpaceQuestions, c.questions);
            // Answering No ends the job as Cancelled, not as Failed.
            EXPECT_EQ(run.end, c.copied ? End::Completed : End::Cancelled);
            EXPECT_EQ(exists(target), c.copied);
            EXPECT_EQ(exists(source), mode == foCopy || !c.copied);
            // first.mp3 is at the target in every case; a.mp3 only when it was copied.
            EXPECT_EQ(there.names().size(), c.copied ? 2u : 1u) << "no temporary file left";
            if (mode == foCopy) {
                EXPECT_TRUE(run.host.notices.empty());
                continue;
            }
            // A move that ends at the question still reports what it moved before.
            ASSERT_EQ(run.host.notices.size(), 1u);
            EXPECT_EQ(run.host.notices[0].files.size(), c.copied ? 2u : 1u);
            // The first.mp3 moved before the question leads the notice.
            EXPECT_EQ(run.host.notices[0].files[0], first);
        }
    }
}

TEST(FileJob, FreeSpaceIsTheTargetFolderFigureOfStatvfs) {
    Scratch scratch;
    FakeHost host;
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(scratch.dir().c_str(), &fs), 0);
    // The figure statvfs gives for unprivileged users: available blocks times the fragment size.
    const int64_t expected = int64_t(fs.f_bavail) * int64_t(fs.f_frsize);
    const int64_t figure = host.brackwel::JobHost::freeSpace(scratch.dir());
    // The two readings may differ by up to 16 MiB.
    EXPECT_NEAR(double(figure), double(expected), 16.0 * 1024 * 1024);
    // A folder that is not there gives -1.
    EXPECT_EQ(host.brackwel::JobHost::freeSpace(scratch.path("missing/")), -1);
}

TEST(FileJob, PreparationDropsPairsThatCannotOrMustNotBeCopied) {
    Scratch scratch;
    const std::string a = scratch.file("a.mp3", patterned(300));
    const std::string b = scratch.file("b.mp3", patterned(500));
    const std::string folder = scratch.folder("folder.mp3");
    const std::string fifo = scratch.path("fifo.mp3");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string t = scratch.folder("t");
    FakeHost host;
    // Pairs in order: a kept; missing.mp3 (no such file), a folder, a FIFO and an empty source
    // line dropped; a again dropped as a repeated source; b kept; b again, with an empty target,
    // dropped.
    FileJob job(
        host, foCopy, {a, scratch.path("missing.mp3"), folder, fifo, "", a, b, b},
        {t + "a", t + "missing", t + "folder", t + "fifo", t + "empty", t + "a2", t + "b", ""});
    job.SetProces();
    // Sources, Destinations and Sizes stay parallel after preparation.
    EXPECT_EQ(job.Sources, (Lines{a, b}));
    EXPECT_EQ(job.Destinations, (Lines{t + "a", t + "b"}));
    EXPECT_EQ(job.Sizes, (std::vector<int64_t>{300, 500}));
    // 300 + 500 + 1 = 801; nothing is done yet, while the preparation itself ends at 100 percent.
    EXPECT_EQ(job.Total, 801);
    EXPECT_EQ(job.Done, 0);
    EXPECT_EQ(host.percents.back(), 100);

    FileJob shorter(host, foMove, {a, b}, {t + "a"});
    shorter.SetProces();
    EXPECT_EQ(shorter.Sources, Lines{a}) << "a source without a target line is dropped";
}

TEST(FileJob, SameFileUnderAnotherPathIsNeverCopiedOntoItself) {
    // Each case gives the target path of a.mp3 that leads to a.mp3 itself.
    const struct {
        const char* what;
        std::function<std::string(Scratch&, const std::string& source)> target;
    } cases[] = {
        {"a folder reached through a symbolic link",
         [](Scratch& s, const std::string&) {
             std::filesystem::create_directory_symlink(s.dir() + "music", s.path("link"));
             return s.path("link/a.mp3");
         }},
        {"a hard link",
         [](Scratch& s, const std::string& source) {
             std::filesystem::create_hard_link(source, s.path("other/a.mp3"));
             return s.path("other/a.mp3");
         }},
        {"a symbolic link to the file",
         [](Scratch& s, const std::string& source) {
             std::filesystem::create_symlink(source, s.path("other/a.mp3"));
             return s.path("other/a.mp3");
         }},
        {"a second spelling of the path",
         [](Scratch& s, const std::string&) { return s.path("music/./../music//a.mp3"); }},
    };
    for (TFileOpKind mode : {foCopy, foMove}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(mode == foCopy ? "copy: " : "move: ") + c.what);
            Scratch scratch;
            scratch.folder("other");
            const std::string source = scratch.file("music/a.mp3", patterned(250000), 0640);
            // The target is built only after the source exists, as the links need it.
            const std::string target = c.target(scratch, source);
            const ino_t inode = inodeOf(source);
            JobRun run(mode, {source}, {target});
            // The pair is dropped before anything happens: the job completes with no question, an
            // empty source list, the same inode and no notice.
            EXPECT_EQ(run.end, End::Completed);
            EXPECT_TRUE(run.host.asked.empty());
            EXPECT_TRUE(run.job->Sources.empty());
            EXPECT_EQ(contentOf(source), patterned(250000));
            EXPECT_EQ(inodeOf(source), inode);
            EXPECT_EQ(scratch.names("music"), Lines{"a.mp3"});
            EXPECT_TRUE(run.host.notices.empty());
        }
    }
}

TEST(FileJob, NamesDifferingInLetterCaseAreTwoFiles) {
    Scratch scratch;
    const std::string source = scratch.file("Music/a.mp3", "upper");
    const std::string target = scratch.file("music/a.mp3", "lower");
    JobRun run(foCopy, {source}, {target}, [](JobRun& r) { r.host.overwriteAnswers = {1}; });
    // The other spelling of the folder holds another file, so the job asks about it, and answer 1
    // replaces its content.
    EXPECT_EQ(run.host.asked, Lines{target});
    EXPECT_EQ(contentOf(target), "upper");
    EXPECT_EQ(contentOf(source), "upper");
}

TEST(FileJob, TheSameSourceTwiceIsMovedOnce) {
    Scratch scratch;
    const std::string a = scratch.file("a.mp3", "song");
    const std::string link = scratch.path("link.mp3");
    std::filesystem::create_symlink(a, link);
    const std::string t1 = scratch.folder("t") + "1.mp3", t2 = scratch.path("t/2.mp3"),
                      t3 = scratch.path("t/3.mp3");
    // The second a and the link to a both name the file already moved, so only the first pair is
    // carried out and reported.
    JobRun run(foMove, {a, a, link}, {t1, t2, t3});
    EXPECT_EQ(run.end, End::Completed);
    EXPECT_EQ(contentOf(t1), "song");
    EXPECT_FALSE(exists(t2));
    EXPECT_FALSE(exists(t3));
    EXPECT_FALSE(exists(a));
    ASSERT_EQ(run.host.notices.size(), 1u);
    EXPECT_EQ(run.host.notices[0].files, Lines{a});
    EXPECT_EQ(run.host.notices[0].newNames, Lines{t1});
}

TEST(FileJob, TwoFilesOfOneNameIntoOneFolder) {
    // Two sources x.mp3 go to one target. A copy asks about the second like about any file
    // (both sources stay); a move never overwrites the first, whose source is gone, and
    // leaves the second where it is.
    const struct {
        const char* what;
        TFileOpKind mode;
        bool targetExisted;
        std::deque<int32_t> answers;
        size_t questions;
        const char* result;
    } cases[] = {
        {"copy, overwrite", foCopy, false, {1}, 1, "second"},
        {"copy, skip", foCopy, false, {-1}, 1, "first"},
        {"copy, overwrite all at the old target", foCopy, true, {2}, 1, "second"},
        {"move", foMove, false, {}, 0, "first"},
        {"move, overwrite all at the old target", foMove, true, {2}, 1, "first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        const std::string first = scratch.file("one/x.mp3", "first");
        const std::string second = scratch.file("two/x.mp3", "second");
        const std::string target = scratch.folder("t") + "x.mp3";
        if (c.targetExisted)
            scratch.file("t/x.mp3", "old");
        // Both pairs share one target. In the move over the old target, the answer 2 lets the
        // first source replace it; the second source still stays where it is, with one warning.
        JobRun run(c.mode, {first, second}, {target, target},
                   [&](JobRun& r) { r.host.overwriteAnswers = c.answers; });
        EXPECT_EQ(run.end, End::Completed);
        EXPECT_EQ(run.host.asked.size(), c.questions);
        EXPECT_EQ(contentOf(target), c.result);
        EXPECT_EQ(contentOf(second), "second");
        // Only one x.mp3 is in t, whatever the case.
        EXPECT_EQ(scratch.names("t"), Lines{"x.mp3"});
        if (c.mode == foCopy) {
            EXPECT_EQ(contentOf(first), "first");
            EXPECT_TRUE(run.host.warnings.empty());
            continue;
        }
        ASSERT_EQ(run.host.warnings.size(), 1u);
        EXPECT_EQ(run.host.warnings[0], "Súbor " + second + " sa nepresunie do " + target +
                                            ", lebo tam tento presun už presunul súbor " + first +
                                            ".\rSúbor ostáva na pôvodnom mieste.");
        ASSERT_EQ(run.host.notices.size(), 1u);
        EXPECT_EQ(run.host.notices[0].files, Lines{first});
    }
}

TEST_P(CopyingJob, CancelWhileReplacingLeavesTheOldTargetAsItWas) {
    {
        const TFileOpKind mode = this->mode();
        Scratch here;
        Scratch there(base);
        const std::string source = here.file("a.mp3", patterned(1000000));
        const std::string target = there.file("a.mp3", "old content", 0604);
        const ino_t inode = inodeOf(target);
        JobRun run(mode, {source}, {target}, [](JobRun& r) {
            r.host.overwriteAnswers = {1};
            // 1000000 bytes in blocks of 100000: the request arrives after the third block.
            r.host.onProgress = [&r] {
                if (r.job->Done >= 300000)
                    r.job->requestCancel();
            };
        });
        EXPECT_EQ(run.end, End::Cancelled);
        EXPECT_EQ(run.job->Done, 300000) << "stopped after the block that saw the request";
        EXPECT_EQ(contentOf(target), "old content");
        EXPECT_EQ(modeOf(target), 0604);
        // Same content, mode and inode: the old file was never written or replaced, only the
        // temporary file beside it.
        EXPECT_EQ(inodeOf(target), inode);
        EXPECT_EQ(there.names(), Lines{"a.mp3"}) << "the temporary file is gone";
        EXPECT_TRUE(exists(source));
        EXPECT_TRUE(run.host.notices.empty());
    }
}

TEST(FileJob, ClosingDuringASameFileSystemMoveStopsAfterTheCurrentFile) {
    Scratch scratch;
    const Lines sources = {scratch.file("a.mp3", "a"), scratch.file("b.mp3", "b")};
    const Lines targets = {scratch.folder("t") + "a.mp3", scratch.path("t/b.mp3")};
    // A rename has no blocks, so Done passes 0 only after the first file and the cancel lands
    // between the two files.
    JobRun run(foMove, sources, targets, [](JobRun& r) {
        r.host.onProgress = [&r] {
            if (r.job->Done > 0)
                r.job->requestCancel();
        };
    });
    EXPECT_EQ(run.end, End::Cancelled);
    EXPECT_TRUE(exists(targets[0]));
    EXPECT_TRUE(exists(sources[1]));
    ASSERT_EQ(run.host.notices.size(), 1u);
    EXPECT_EQ(run.host.notices[0].files, Lines{sources[0]});
}

TEST_P(CopyingJob, AFailedSyncIsAFailureAndKeepsEverything) {
    {
        const TFileOpKind mode = this->mode();
        Scratch here;
        Scratch there(base);
        const std::string source = here.file("a.mp3", patterned(150000));
        const std::string target = there.file("a.mp3", "old");
        JobRun run(mode, {source}, {target}, [](JobRun& r) {
            r.host.overwriteAnswers = {1};
            // Every sync fails with EIO, as fsync would report it.
            r.job->setSync([](int) {
                errno = EIO;
                return -1;
            });
        });
        EXPECT_EQ(run.end, End::Failed);
        ASSERT_EQ(run.host.failures.size(), 1u);
        // The failure names the target and the EIO reason.
        EXPECT_NE(run.host.failures[0].find(target), std::string::npos);
        EXPECT_NE(run.host.failures[0].find(brackwel::reasonOf(EIO)), std::string::npos);
        // The old target and the source both stay, and the temporary file is gone.
        EXPECT_EQ(contentOf(target), "old");
        EXPECT_EQ(contentOf(source), patterned(150000));
        EXPECT_EQ(there.names(), Lines{"a.mp3"});
        EXPECT_TRUE(run.host.notices.empty());
    }
}

// Worked counts: a copy to a free name is not synced; over a file the new file is synced once
// before it replaces the old one; a move to a free name counts one sync, that of its file system;
// a move over a file adds the file's own.
TEST_P(CopyingJob, OnlyAFileThatReplacesAnotherOrWhoseSourceGoesIsSynced) {
    const struct {
        const char* what;
        TFileOpKind mode;
        bool targetExists;
        int syncs;
    } cases[] = {
        {"copy under a new name", foCopy, false, 0},
        {"copy over an existing file", foCopy, true, 1},
        {"move to another file system", foMove, false, 1},
        {"move over a file on another file system", foMove, true, 2},
    };
    for (const auto& c : cases) {
        // Each parameter runs only its own rows.
        if (c.mode != mode())
            continue;
        SCOPED_TRACE(c.what);
        Scratch here;
        Scratch there(base);
        const std::string source = here.file("a.mp3", patterned(150000));
        const std::string target =
            c.targetExists ? there.file("a.mp3", "old") : there.path("a.mp3");
        int syncs = 0;
        JobRun run(c.mode, {source}, {target}, [&](JobRun& r) {
            r.host.overwriteAnswers = {1};
            countSyncs(r, syncs);
        });
        EXPECT_EQ(run.end, End::Completed);
        EXPECT_EQ(syncs, c.syncs) << "a replacing file, and for a move its file system";
        EXPECT_EQ(contentOf(target), patterned(150000));
    }
}

// Where the new file is linked under its name, and where it is renamed to it after a look at
// the name (a file system that can neither rename without replacing nor link).
TEST(FileJob, ATargetThatAppearsDuringTheCopyIsAskedAbout) {
    const struct {
        int32_t answer;
        const char* result;
        End end;
        int syncs;
    } cases[] = {
        {1, "new", End::Completed, 1},
        {-1, "theirs", End::Completed, 0},
        {0, "theirs", End::Cancelled, 0},
    };
    for (const bool linked : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(linked ? "linked, " : "renamed, ") + std::to_string(c.answer));
            std::optional<WithoutNoReplaceOrLink> standIn;
            if (!linked)
                standIn.emplace();
            Scratch scratch;
            const std::string source = scratch.file("a.mp3", patterned(250000));
            const std::string target = scratch.folder("t") + "a.mp3";
            int syncs = 0;
            JobRun run(foCopy, {source}, {target}, [&](JobRun& r) {
                r.host.overwriteAnswers = {c.answer};
                countSyncs(r, syncs);
                // After the first of the three blocks of 250000 bytes another file takes t/a.mp3,
                // so placing the new file finds the name taken and asks.
                r.host.onProgress = [&r, &scratch] {
                    if (r.job->Done == 100000)
                        scratch.file("t/a.mp3", "theirs");
                };
            });
            EXPECT_EQ(run.end, c.end);
            EXPECT_EQ(run.host.asked, Lines{target});
            EXPECT_EQ(contentOf(target),
                      c.result == std::string("new") ? patterned(250000) : std::string(c.result));
            EXPECT_EQ(syncs, c.syncs) << "synced before it replaces the file that appeared";
            EXPECT_EQ(scratch.names("t"), Lines{"a.mp3"});
        }
}

TEST(FileJob, AShortWriteIsAFailureAndKeepsTheOldTarget) {
    // A child process may write files of at most 150000 bytes: the copy's writes come up
    // short, then fail. The child runs the job and reports what it saw in its exit code. The
    // kernel copies within one file system; from another one the bytes go through write().
    for (bool fromOtherFs : {false, true}) {
        SCOPED_TRACE(fromOtherFs ? "through write()" : "in the kernel");
        // The last half: skipping it keeps what the first one found.
        if (fromOtherFs && !otherFileSystemAtShm())
            GTEST_SKIP() << "no second file system at /dev/shm: the copy through write() is "
                            "not tried";
        Scratch here;
        // An empty base puts the source on the same file system as the target, where the kernel
        // copies.
        Scratch there(fromOtherFs ? "/dev/shm" : "");
        const std::string source = there.file("a.mp3", patterned(160000));
        const std::string target = here.file("t/a.mp3", "old content", 0640);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the
            // process.
            std::signal(SIGXFSZ, SIG_IGN);
            // 150000 bytes is less than the 160000 of the source, so the target cannot be written
            // whole.
            const rlimit limit{150000, 150000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            FakeHost host;
            host.overwriteAnswers = {1};
            FileJob job(host, foCopy, {source}, {target});
            const End end = job.run();
            const bool named =
                host.failures.size() == 1 && host.failures[0].find(target) != std::string::npos &&
                host.failures[0].find(brackwel::reasonOf(EFBIG)) != std::string::npos;
            ::_exit(end != End::Failed ? 2 : !named ? 3 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the job did not fail, 3: the message";
        EXPECT_EQ(contentOf(target), "old content");
        EXPECT_EQ(modeOf(target), 0640);
        // Only the old target is left in t: the cut-short temporary file is gone.
        EXPECT_EQ(here.names("t"), Lines{"a.mp3"});
    }
}

TEST(FileJob, AFailureInTheMiddleOfAMoveReportsWhatWasMoved) {
    Scratch scratch;
    const Lines sources = {scratch.file("a.mp3", "a"), scratch.file("b.mp3", "b"),
                           scratch.file("c.mp3", "c")};
    const std::string t = scratch.folder("t");
    // b's target folder is missing, so the job fails at the second pair and never touches c.
    const Lines targets = {t + "a.mp3", scratch.path("missing/b.mp3"), t + "c.mp3"};
    JobRun run(foMove, sources, targets);
    EXPECT_EQ(run.end, End::Failed);
    ASSERT_EQ(run.host.failures.size(), 1u);
    EXPECT_EQ(run.host.failures[0], "Súbor " + sources[1] + " sa nedá presunúť do " + targets[1] +
                                        ".\r" + brackwel::reasonOf(ENOENT));
    EXPECT_TRUE(exists(targets[0]));
    EXPECT_TRUE(exists(sources[1]));
    EXPECT_TRUE(exists(sources[2]));
    EXPECT_FALSE(exists(targets[2]));
    ASSERT_EQ(run.host.notices.size(), 1u);
    EXPECT_EQ(run.host.notices[0].files, Lines{sources[0]});
    EXPECT_EQ(run.host.notices[0].newNames, Lines{targets[0]});
}

TEST(FileJob, FailuresNameTheFileAndTheReason) {
    const struct {
        const char* what;
        TFileOpKind mode;
        std::function<std::string(Scratch&)> target;
        std::string reason;
    } cases[] = {
        {"copy into a missing folder", foCopy, [](Scratch& s) { return s.path("missing/a.mp3"); },
         brackwel::reasonOf(ENOENT)},
        {"copy into a path under a file", foCopy,
         [](Scratch& s) { return s.file("plain", "x") + "/a.mp3"; }, brackwel::reasonOf(ENOTDIR)},
        {"copy onto a folder", foCopy,
         [](Scratch& s) {
             // A folder in the target's place gets a reason of its own, not one taken from an
             // errno.
             s.folder("t/a.mp3");
             return s.path("t/a.mp3");
         },
         "Na mieste cieľa je priečinok."},
        {"move onto a folder", foMove,
         [](Scratch& s) {
             s.folder("t/a.mp3");
             return s.path("t/a.mp3");
         },
         "Na mieste cieľa je priečinok."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch scratch;
        const std::string source = scratch.file("a.mp3", "song");
        const std::string target = c.target(scratch);
        JobRun run(c.mode, {source}, {target});
        EXPECT_EQ(run.end, End::Failed);
        ASSERT_EQ(run.host.failures.size(), 1u);
        const std::string verb =
            c.mode == foMove ? " sa nedá presunúť do " : " sa nedá skopírovať do ";
        EXPECT_EQ(run.host.failures[0], "Súbor " + source + verb + target + ".\r" + c.reason);
        EXPECT_EQ(contentOf(source), "song");
        EXPECT_TRUE(run.host.notices.empty());
    }
}

TEST(FileJob, DeleteReportsEachDeletedFile) {
    Scratch scratch;
    const Lines files = {scratch.file("a.mp3", "a"), scratch.file("b.mp3", "b", 0444),
                         scratch.path("gone.mp3"), scratch.file("d.mp3", "d")};
    // Four files and an empty line, which is dropped; b is read-only (0444) and gone.mp3 does not
    // exist, yet all four are reported as deleted, each with the new name delete.
    JobRun run(foDelete, {files[0], "", files[1], files[2], files[3]}, {});
    EXPECT_EQ(run.end, End::Completed);
    EXPECT_TRUE(scratch.names().empty());
    ASSERT_EQ(run.host.notices.size(), 1u);
    EXPECT_EQ(run.host.notices[0].files, files);
    EXPECT_EQ(run.host.notices[0].newNames, Lines(4, "delete"));
    // The file's index while it is deleted, then the share done after it.
    const std::vector<int> deletePhase(run.host.percents.end() - 5, run.host.percents.end());
    // Four files make steps of 100 / 4 = 25 percent.
    EXPECT_EQ(deletePhase, (std::vector<int>{0, 25, 50, 75, 100}));
}

TEST(FileJob, DeleteEndsAtAFileThatCannotBeErasedAndReportsTheEarlierOnes) {
    Scratch scratch;
    const std::string a = scratch.file("a.mp3", "a");
    scratch.folder("blocked.mp3"); // a folder is no file to erase
    const std::string blocked = scratch.path("blocked.mp3");
    const std::string c = scratch.file("c.mp3", "c");
    JobRun run(foDelete, {a, blocked, c}, {});
    EXPECT_EQ(run.end, End::Failed);
    ASSERT_EQ(run.host.failures.size(), 1u);
    // Only the start of the message is checked; the reason after it is left open.
    EXPECT_EQ(run.host.failures[0].rfind("Súbor " + blocked + " sa nedá zmazať.\r", 0), 0u);
    EXPECT_FALSE(exists(a));
    EXPECT_TRUE(exists(c));
    ASSERT_EQ(run.host.notices.size(), 1u);
    EXPECT_EQ(run.host.notices[0].files, Lines{a});
    EXPECT_EQ(run.host.notices[0].newNames, Lines{"delete"});
}

TEST(FileJob, DeleteOfAnEmptyListShowsZeroAndEnds) {
    // An empty delete list completes, shows 0 percent and reports nothing.
    JobRun run(foDelete, {}, {});
    EXPECT_EQ(run.end, End::Completed);
    EXPECT_EQ(run.job->percent(), 0);
    EXPECT_TRUE(run.host.notices.empty());
}

// Runs every CopyingJob test once as a copy and once as a move, under the names kindName gives.
INSTANTIATE_TEST_SUITE_P(Kinds, CopyingJob, ::testing::Values(foCopy, foMove), kindName);

namespace {

// A file system that can neither rename without replacing nor make hard links, nor files
// without a name (FUSE exFAT, phones, network shares), for the length of one test.
class WithoutNoReplace : public ::testing::Test {
private:
    WithoutNoReplaceOrLink standIn_;
};

} // namespace

TEST_F(WithoutNoReplace, CopyTakesAFreeNameAndOverwritesOnlyWhenAnswered) {
    for (TFileOpKind mode : {foCopy, foMove}) {
        SCOPED_TRACE(mode == foCopy ? "copy" : "move");
        Scratch scratch;
        const Lines sources = {scratch.file("a.mp3", patterned(250000), 0640),
                               scratch.file("b.mp3", patterned(1000, 'b'))};
        const std::string t = scratch.folder("t");
        const std::string old = scratch.file("t/b.mp3", "old");
        const Lines targets = {t + "a.mp3", old};
        // a.mp3 goes to a free name; b.mp3 replaces old only because the one question is answered
        // 1.
        JobRun run(mode, sources, targets, [](JobRun& r) { r.host.overwriteAnswers = {1}; });
        EXPECT_EQ(run.end, End::Completed);
        EXPECT_TRUE(run.host.failures.empty());
        EXPECT_EQ(run.host.asked, Lines{old});
        EXPECT_EQ(contentOf(targets[0]), patterned(250000));
        EXPECT_EQ(modeOf(targets[0]), 0640);
        EXPECT_EQ(contentOf(old), patterned(1000, 'b'));
        EXPECT_EQ(scratch.names("t"), (Lines{"a.mp3", "b.mp3"})) << "no temporary file left";
        EXPECT_EQ(exists(sources[0]), mode == foCopy);
    }
}

TEST_F(WithoutNoReplace, ACancelledCopyLeavesNoPartialTarget) {
    Scratch scratch;
    const std::string source = scratch.file("a.mp3", patterned(500000));
    const std::string target = scratch.folder("t") + "a.mp3";
    Lines namesMeanwhile;
    JobRun run(foCopy, {source}, {target}, [&](JobRun& r) {
        // From 200000 bytes on the folder holds a single name, the temporary file; after the
        // cancel it is empty.
        r.host.onProgress = [&] {
            if (r.job->Done < 200000)
                return;
            namesMeanwhile = scratch.names("t");
            r.job->requestCancel();
        };
    });
    EXPECT_EQ(run.end, End::Cancelled);
    ASSERT_EQ(namesMeanwhile.size(), 1u);
    EXPECT_EQ(notTemporary(namesMeanwhile), Lines{})
        << "the file being written is a temporary file beside the target";
    EXPECT_TRUE(scratch.names("t").empty());
    EXPECT_EQ(contentOf(source), patterned(500000));
}

TEST_F(WithoutNoReplace, AMoveWithinTheFileSystemRenamesOnlyToAFreeName) {
    Scratch scratch;
    const std::string a = scratch.file("a.mp3", "a");
    const std::string b = scratch.file("b.mp3", "b");
    const std::string t = scratch.folder("t");
    const std::string taken = scratch.file("t/b.mp3", "theirs");
    JobRun run(foMove, {a, b}, {t + "a.mp3", taken},
               [](JobRun& r) { r.host.overwriteAnswers = {-1}; });
    EXPECT_EQ(run.end, End::Completed);
    EXPECT_EQ(contentOf(t + "a.mp3"), "a");
    EXPECT_FALSE(exists(a));
    EXPECT_EQ(contentOf(taken), "theirs");
    EXPECT_EQ(contentOf(b), "b");
}

// No setPace here, so the job's default pace applies to 30 << 20 = 31457280 bytes; the first
// report after any progress asks to cancel.
TEST_P(CopyingJob, TheDefaultPaceStillStopsAtACancel) {
    Scratch here;
    Scratch there(base);
    const std::string source = here.file("a.mp3", patterned(30 << 20));
    const std::string target = there.path("a.mp3");
    FakeHost host;
    FileJob job(host, mode(), {source}, {target});
    host.onProgress = [&job] {
        if (job.Done > 0)
            job.requestCancel();
    };
    EXPECT_EQ(job.run(), End::Cancelled);
    EXPECT_LT(job.Done, 30 << 20);
    EXPECT_TRUE(there.names().empty()) << "no partial target";
    EXPECT_EQ(contentOf(source), patterned(30 << 20));
}

TEST(FileJob, AMoveSyncsABatchBeforeItErasesItsSources) {
    if (!otherFileSystemAtShm())
        GTEST_SKIP() << "no second file system at /dev/shm: a move would only rename";
    Scratch here;
    Scratch there("/dev/shm");
    Lines sources, targets;
    for (char c : std::string("abcde")) {
        sources.push_back(here.file(std::string(1, c) + ".mp3", patterned(1000, c)));
        targets.push_back(there.path(std::string(1, c) + ".mp3"));
    }
    const auto sourcesLeft = [&sources] {
        return int(std::count_if(sources.begin(), sources.end(),
                                 [](const std::string& s) { return exists(s); }));
    };
    std::vector<int> leftAtSync;
    int fileSyncs = 0;
    JobRun run(foMove, sources, targets, [&](JobRun& r) {
        // Two files a batch; the byte limit 1 << 40 is never reached with 1000-byte files, so only
        // the count cuts the batches.
        r.job->setBatch(2, int64_t(1) << 40);
        // Counts fsyncs; the syncfs is watched below.
        countSyncs(r, fileSyncs);
        // Replaces the syncfs counter that countSyncs set, to record how many sources are left at
        // each file-system sync.
        r.job->setSyncFs([&](int fd) {
            leftAtSync.push_back(sourcesLeft());
            return ::syncfs(fd);
        });
    });
    EXPECT_EQ(run.end, End::Completed);
    // Batches of two, two and one file, each synced at once while all its sources are there.
    EXPECT_EQ(leftAtSync, (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(fileSyncs, 0) << "no sync of each file outside FUSE";
    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(contentOf(targets[i]), patterned(1000, "abcde"[i]));
    EXPECT_EQ(sourcesLeft(), 0);
    ASSERT_EQ(run.host.notices.size(), 1u);
    EXPECT_EQ(run.host.notices[0].files, sources);
}

// A move to another file system keeps what file managers keep beside a song (its tags, a
// comment, a rating) and an ACL that lets a housemate listen, as mv does: to a free name and
// over a file there.
TEST(FileJob, AMoveToAnotherFileSystemKeepsExtendedAttributesAndAcl) {
    Scratch here;
    AttributeFolder from(here.folder("from"));
    if (!from.ready())
        GTEST_SKIP() << from.why();
    ScratchMount other(here.folder("other"), ScratchMount::Kind::Ext4, 32 << 20);
    if (!other.mounted())
        GTEST_SKIP() << "no other file system that keeps attributes: " << other.why();
    // The access ACL value set below, built by aclReadableBy for uid 4321.
    const std::string acl = aclReadableBy(4321);
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over ? "over a file" : "to a free name");
        const std::string source = from.dir() + "song.mp3";
        const std::string target = other.dir() + "song.mp3";
        { std::ofstream(source, std::ios::binary) << patterned(300000); }
        // Three user attributes and the access ACL, all of which must arrive on the target.
        for (const auto& [name, value] :
             std::map<std::string, std::string>{{"user.xdg.tags", "svadba,leto"},
                                                {"user.xdg.comment", "Prvý tanec"},
                                                {"user.baloo.rating", "8"},
                                                {"system.posix_acl_access", acl}})
            ASSERT_EQ(::setxattr(source.c_str(), name.c_str(), value.data(), value.size(), 0), 0);
        ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
        const auto before = extendedAttributes(source);
        if (over) {
            std::ofstream(target, std::ios::binary) << "old";
        }

        JobRun run(foMove, {source}, {target}, [&](JobRun& r) { r.host.overwriteAnswers = {1}; });
        EXPECT_EQ(run.end, End::Completed);
        EXPECT_EQ(run.host.asked.size(), over ? 1u : 0u);
        EXPECT_FALSE(exists(source));
        EXPECT_EQ(contentOf(target), patterned(300000));
        // The whole attribute set equals the source's, read before the move.
        EXPECT_EQ(extendedAttributes(target), before);
        EXPECT_EQ(modeOf(target), 0640);
        ::unlink(target.c_str());
    }
}

// A batch whose sync fails keeps its sources and loses its targets; the batch copied while it
// synced is no move either, and the job ends. Batches that went before stay moved.
TEST(FileJob, AFailedBatchSyncKeepsTheBatchSourcesAndRemovesItsTargets) {
    if (!otherFileSystemAtShm())
        GTEST_SKIP() << "no second file system at /dev/shm: a move would only rename";
    const std::string names = "abcde";
    const struct {
        int failingSync;
        size_t moved;
    } cases[] = {{1, 0}, {2, 2}, {3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failingSync);
        Scratch here;
        Scratch there("/dev/shm");
        Lines sources, targets;
        for (char n : names) {
            // 300000-byte files, three blocks each.
            sources.push_back(here.file(std::string(1, n) + ".mp3", patterned(300000, n)));
            targets.push_back(there.path(std::string(1, n) + ".mp3"));
        }
        int syncs = 0;
        JobRun run(foMove, sources, targets, [&](JobRun& r) {
            r.job->setBatch(2, int64_t(1) << 40);
            r.job->setSyncFs([&](int fd) {
                // Trace for failingSync 2: batch {a, b} syncs and is moved; batch {c, d} fails, so
                // c and d keep their sources, their targets go together with e's, and the failure
                // names c.
                if (++syncs == c.failingSync) {
                    errno = EIO;
                    return -1;
                }
                return ::syncfs(fd);
            });
        });
        EXPECT_EQ(run.end, End::Failed);
        ASSERT_EQ(run.host.failures.size(), 1u);
        EXPECT_NE(run.host.failures[0].find(sources[c.moved]), std::string::npos);
        Lines left;
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(exists(sources[i]), i >= c.moved) << names[i];
            if (i < c.moved)
                left.push_back(std::string(1, names[i]) + ".mp3");
        }
        EXPECT_EQ(there.names(), left);
        const Lines moved(sources.begin(), sources.begin() + long(c.moved));
        // With nothing moved there is no notice at all.
        ASSERT_EQ(run.host.notices.size(), moved.empty() ? 0u : 1u);
        if (!moved.empty()) {
            EXPECT_EQ(run.host.notices[0].files, moved);
        }
    }
}

// The sync of a batch runs while the next batch is copied, and no source of the batch goes
// before its sync has ended.
TEST(FileJob, ABatchsSourcesStayUntilItsSyncHasEnded) {
    if (!otherFileSystemAtShm())
        GTEST_SKIP() << "no second file system at /dev/shm: a move would only rename";
    Scratch here;
    Scratch there("/dev/shm");
    Lines sources, targets;
    for (char n : std::string("abcdef")) {
        sources.push_back(here.file(std::string(1, n) + ".mp3", patterned(1000, n)));
        targets.push_back(there.path(std::string(1, n) + ".mp3"));
    }
    const auto sourcesLeft = [&sources] {
        return int(std::count_if(sources.begin(), sources.end(),
                                 [](const std::string& s) { return exists(s); }));
    };
    std::vector<std::pair<int, int>> leftAroundSync;
    JobRun run(foMove, sources, targets, [&](JobRun& r) {
        r.job->setBatch(2, int64_t(1) << 40);
        r.job->setSyncFs([&](int fd) {
            const int before = sourcesLeft();
            // A slow disk: the job copies on meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const int result = ::syncfs(fd);
            leftAroundSync.emplace_back(before, sourcesLeft());
            return result;
        });
    });
    EXPECT_EQ(run.end, End::Completed);
    // Each pair is the same before and after its sync, 6, 4 and 2 sources, so no source went while
    // its batch synced.
    EXPECT_EQ(leftAroundSync, (std::vector<std::pair<int, int>>{{6, 6}, {4, 4}, {2, 2}}));
    EXPECT_EQ(sourcesLeft(), 0);
    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(contentOf(targets[i]), patterned(1000, "abcdef"[i]));
}

TEST(FileJob, CommonReasonsAreInSlovakAndOthersInTheSystemsWords) {
    const struct {
        int error;
        std::string reason;
    } cases[] = {
        {ENOSPC, "Na disku nie je dosť miesta."},
        {EDQUOT, "Na disku nie je dosť miesta."},
        {EACCES, "Na túto operáciu nemáte oprávnenie."},
        {EPERM, "Na túto operáciu nemáte oprávnenie."},
        {EROFS, "Súborový systém je len na čítanie."},
        {ENOENT, "Súbor alebo priečinok neexistuje."},
        {ENAMETOOLONG, "Meno súboru je príliš dlhé."},
        {EIO, "Chyba súborového systému."},
        {EFBIG, "Súbor je pre tento súborový systém príliš veľký."},
        {ENOTDIR, "Not a directory"},
    };
    // ENOTDIR has no Slovak text and falls back to the system's own message.
    for (const auto& c : cases)
        EXPECT_EQ(brackwel::reasonOf(c.error), c.reason) << c.error;
}
