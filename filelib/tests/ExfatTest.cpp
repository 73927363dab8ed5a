// The jobs and the rename of F7 on a real FUSE exFAT file system, which can neither rename
// without replacing nor make hard links, as phones and players mounted through FUSE.
#include "FakeHost.h"
#include "FileJob.h"
#include "RenameNoReplace.h"
#include "Scratch.h"
#include "ScratchMount.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

using brackwel::FileJob;
using End = FileJob::End;
using Lines = std::vector<std::string>;

namespace {

// Each test gets a fresh 64 MiB (64 << 20 = 67108864 bytes) FUSE exFAT image inside a scratch
// folder; where it cannot be mounted, the test is skipped with the reason ScratchMount gives.
class Exfat : public ::testing::Test {
protected:
    void SetUp() override {
        mount_ = std::make_unique<ScratchMount>(here_.folder("image"),
                                                ScratchMount::Kind::ExfatFuse, 64 << 20);
        if (!mount_->mounted())
            GTEST_SKIP() << "no FUSE exFAT mount: " << mount_->why();
        there_ = mount_->dir();
    }

    // Names on the mount, hidden ones (a temporary file) too.
    Lines namesThere(const std::string& folder = "") const {
        return here_.names("image/mnt/" + folder);
    }

    Scratch here_;
    std::unique_ptr<ScratchMount> mount_;
    std::string there_;
};

TEST_F(Exfat, CopyAndMoveOntoTheMountGiveEveryFileByteForByte) {
    const struct {
        const char* name;
        size_t size;
    } files[] = {{"empty.mp3", 0}, {"odd.mp3", 250001}, {"Čaj é.mp3", 3 << 20}};
    for (TFileOpKind mode : {foCopy, foMove}) {
        SCOPED_TRACE(mode == foCopy ? "copy" : "move");
        const std::string folder = mode == foCopy ? "copied" : "moved";
        Lines sources, targets;
        for (const auto& f : files) {
            sources.push_back(here_.file(folder + "/" + f.name, patterned(f.size, f.name[0])));
            targets.push_back(there_ + folder + "/" + f.name);
        }
        // The target folder is made beforehand through the scratch path of the mount.
        here_.folder("image/mnt/" + folder);
        FakeHost host;
        FileJob job(host, mode, sources, targets);
        EXPECT_EQ(job.run(), End::Completed);
        EXPECT_TRUE(host.failures.empty()) << (host.failures.empty() ? "" : host.failures[0]);
        for (size_t i = 0; i < std::size(files); ++i) {
            EXPECT_EQ(contentOf(targets[i]), patterned(files[i].size, files[i].name[0]));
            EXPECT_EQ(exists(sources[i]), mode == foCopy);
        }
        // The listing is compared in full, so a leftover hidden temporary name would fail it.
        EXPECT_EQ(namesThere(folder), (Lines{"empty.mp3", "odd.mp3", "Čaj é.mp3"}))
            << "no temporary file left";
    }
}

// exFAT refuses \ : * ? " < > | and control characters in a name, and says only that there is
// no such file: the job ends at the first such file and names the real cause.
TEST_F(Exfat, ANameTheMountRefusesEndsTheJobThereAndSaysWhy) {
    for (const std::string name : {"Live: Best?.mp3", "a|b.mp3", "tab\there.mp3"}) {
        SCOPED_TRACE(name);
        // Name lengths 15, 7 and 12 keep each case in a folder of its own.
        const std::string folder = "refused" + std::to_string(name.size());
        const std::string first = here_.file(folder + "/first.mp3", patterned(1000));
        const std::string refused = here_.file(folder + "/" + name, patterned(2000));
        const std::string last = here_.file(folder + "/last.mp3", patterned(3000));
        here_.folder("image/mnt/" + folder);
        const std::string to = there_ + folder + "/";
        FakeHost host;
        FileJob job(host, foCopy, {first, refused, last},
                    {to + "first.mp3", to + name, to + "last.mp3"});
        // first.mp3 is copied, the refused name fails, and last.mp3 is never tried, so only
        // first.mp3 ends up on the mount.
        EXPECT_EQ(job.run(), End::Failed);
        ASSERT_EQ(host.failures.size(), 1u);
        EXPECT_EQ(host.failures[0], "Súbor " + refused + " sa nedá skopírovať do " + to + name +
                                        ".\rNázov súboru obsahuje znak, ktorý súborový systém "
                                        "cieľového priečinka nedovoľuje (\\ : * ? \" < > | alebo "
                                        "riadiaci znak), ako na USB kľúčoch, pamäťových kartách "
                                        "a v prehrávačoch. Súbor premenujte a skúste to znova.");
        EXPECT_EQ(namesThere(folder), (Lines{"first.mp3"})) << "no temporary file left";
    }
    // A folder that is not there is still said to be missing.
    const std::string song = here_.file("song.mp3", patterned(10));
    FakeHost host;
    // The folder gone does not exist, so even with a question mark in the name the expected reason
    // is the missing file or folder.
    FileJob job(host, foCopy, {song}, {there_ + "gone/what?.mp3"});
    EXPECT_EQ(job.run(), End::Failed);
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_TRUE(host.failures[0].ends_with(".\rSúbor alebo priečinok neexistuje."))
        << host.failures[0];
}

TEST_F(Exfat, AnAnsweredOverwriteAndAMoveOnTheMountKeepTheirRules) {
    const std::string song = here_.file("song.mp3", patterned(300000));
    const std::string old = here_.file("image/mnt/song.mp3", "old");
    const std::string other = here_.file("image/mnt/other.mp3", "other");
    FakeHost host;
    // Answer 1 to the single question: the existing song.mp3 on the mount is replaced.
    host.overwriteAnswers = {1};
    FileJob copy(host, foCopy, {song}, {old});
    EXPECT_EQ(copy.run(), End::Completed);
    EXPECT_EQ(contentOf(old), patterned(300000));

    // Within the mount a move renames: to a free name, never over a file.
    host.overwriteAnswers = {-1};
    // Both sources go to renamed.mp3: old takes the free name, other then finds it taken, and the
    // answer -1 leaves other.mp3 where it is.
    FileJob move(host, foMove, {old, other}, {there_ + "renamed.mp3", there_ + "renamed.mp3"});
    EXPECT_EQ(move.run(), End::Completed);
    EXPECT_EQ(contentOf(there_ + "renamed.mp3"), patterned(300000));
    EXPECT_EQ(contentOf(other), "other");
    EXPECT_EQ(namesThere(), (Lines{"other.mp3", "renamed.mp3"}));
}

TEST_F(Exfat, ACancelInTheMiddleLeavesNoPartialTarget) {
    const std::string source = here_.file("big.mp3", patterned(4 << 20));
    FakeHost host;
    FileJob job(host, foCopy, {source}, {there_ + "big.mp3"});
    // Blocks of 100000 bytes with a report after each; the request comes once 1000000 of the 4 <<
    // 20 = 4194304 bytes are done.
    job.setPace({100000, 100000, std::chrono::milliseconds(0)});
    host.onProgress = [&job] {
        if (job.Done >= 1000000)
            job.requestCancel();
    };
    EXPECT_EQ(job.run(), End::Cancelled);
    // Nothing at all is left on the mount, neither a partial target nor a temporary file.
    EXPECT_TRUE(namesThere().empty());
}

TEST_F(Exfat, TheRenameOfF7TakesOnlyAFreeName) {
    const std::string a = here_.file("image/mnt/a.mp3", "a");
    const std::string b = here_.file("image/mnt/b.mp3", "b");
    EXPECT_EQ(sys::renameNoReplace(a.c_str(), (there_ + "c.mp3").c_str()), ENOTSUP)
        << "the mount can neither rename without replacing nor link";
    // b.mp3 exists, so renameUnlessTaken gives EEXIST and leaves both files; to the free c.mp3 it
    // renames, after which a.mp3 is gone.
    EXPECT_EQ(sys::renameUnlessTaken(a.c_str(), b.c_str()), EEXIST);
    EXPECT_EQ(contentOf(b), "b");
    EXPECT_EQ(sys::renameUnlessTaken(a.c_str(), (there_ + "c.mp3").c_str()), 0);
    EXPECT_EQ(contentOf(there_ + "c.mp3"), "a");
    EXPECT_FALSE(exists(a));
}

} // namespace
