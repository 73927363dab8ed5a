// Copy jobs killed at any moment (kill -9, a crash), and the temporary files killed jobs leave
// where the file system cannot make files without a name.
#include "FakeHost.h"
#include "FileJob.h"
#include "KilledWriters.h"
#include "Scratch.h"
#include "ScratchMount.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

using brackwel::FileJob;
using Lines = std::vector<std::string>;
using killedwriters::age;
using killedwriters::kill9;
using killedwriters::killAtRandom;

namespace {

// The names in a folder that a job's temporary file may have, sorted.
Lines temporaryFiles(const std::string& folder) {
    Lines names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (const std::string name = entry.path().filename().string();
            name.starts_with(".brackwel-"))
            names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Copies source to target in pieces of 100000 bytes with a message after each.
FileJob::End copyOnce(const std::string& source, const std::string& target,
                      const std::function<void(const FileJob&)>& atMessage = {}) {
    FakeHost host;
    FileJob job(host, foCopy, {source}, {target});
    job.setPace({100000, 100000, std::chrono::milliseconds(0)});
    if (atMessage)
        host.onProgress = [&] { atMessage(job); };
    return job.run();
}

// A process that copies source to target over and over, the target removed after each copy,
// until it is killed; with stopAt, it stops instead inside its first copy, at the first
// message with that many bytes done, and says so through ready ("x"; "-": the copy ended
// before).
pid_t startCopying(const std::string& source, const std::string& target, int ready,
                   int64_t stopAt) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    const auto stop = [ready](const char* why) {
        (void)!::write(ready, why, 1);
        for (;;)
            ::pause();
    };
    for (;;) {
        copyOnce(source, target, [&](const FileJob& job) {
            if (stopAt >= 0 && job.Done >= stopAt)
                stop("x");
        });
        if (stopAt >= 0)
            stop("-");
        ::unlink(target.c_str());
    }
}

// The target is not there, or it is the whole song; then it goes for the next copy.
void expectAbsentOrWhole(const std::string& target, const std::string& song,
                         const std::string& when) {
    if (exists(target)) {
        const std::string now = contentOf(target);
        EXPECT_TRUE(now == song) << "after a kill " << when << ", the target holds " << now.size()
                                 << " of the song's " << song.size() << " bytes";
    }
    ::unlink(target.c_str());
}

// Kills a copy at its first message, half-way and when all is copied but not yet placed.
void killInsideCopies(const std::string& source, const std::string& target,
                      const std::string& song) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    for (const int64_t stopAt : {int64_t(0), int64_t(song.size() / 2), int64_t(song.size())}) {
        const pid_t child = startCopying(source, target, ready[1], stopAt);
        ASSERT_GT(child, 0);
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        kill9(child);
        ASSERT_EQ(byte, 'x') << "the copy ended before " << stopAt << " bytes";
        expectAbsentOrWhole(target, song, "at " + std::to_string(stopAt) + " bytes copied");
    }
    ::close(ready[0]);
    ::close(ready[1]);
}

// Kills copying processes at random times, spread over about four copies each.
void killCopiesAtRandom(const std::string& source, const std::string& target,
                        const std::string& song, int kills) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(copyOnce(source, target), FileJob::End::Completed);
    const auto copy = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ::unlink(target.c_str());
    killAtRandom(
        [&] { return startCopying(source, target, -1, -1); }, copy, kills,
        [&](int k) { expectAbsentOrWhole(target, song, "at random " + std::to_string(k)); });
}

} // namespace

// A copy killed at any moment leaves no partial file under the target's name: the target is
// not there, or it is whole. Where the file system makes files without a name, the temporary
// file has none until it is complete, so a killed copy leaves nothing. Elsewhere (FUSE exFAT,
// as phones and players come) it is named at once; what killed copies leave goes with the next
// job into the folder once nobody has written it for a while, but a fresh one (another
// process's job at work) stays, as does a link of such a name.
TEST(KilledJob, LeavesNoPartialTargetAndNothingForEver) {
    Scratch scratch;
    ScratchMount exfat(scratch.folder("image"), ScratchMount::Kind::ExfatFuse, 256 << 20);
    if (!exfat.mounted())
        std::cout << "the named temporary files of FUSE exFAT untried: " << exfat.why() << "\n";
    const std::string song = patterned(4 << 20);
    const std::string source = scratch.file("song.mp3", song);
    const std::string other = scratch.file("other.mp3", patterned(1000, 'o'));
    const std::string folders[] = {scratch.folder("local"), exfat.dir()};
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const bool named = folder == exfat.dir();
        SCOPED_TRACE(named ? "FUSE exFAT" : "the scratch folder");
        const std::string target = folder + "song.mp3";
        ASSERT_NO_FATAL_FAILURE(killInsideCopies(source, target, song));
        EXPECT_EQ(temporaryFiles(folder).empty(), !named);
        ASSERT_NO_FATAL_FAILURE(killCopiesAtRandom(source, target, song, 30));
        EXPECT_EQ(temporaryFiles(folder).empty(), !named);

        // Another process's job at work, and a link of that name (where there are links).
        const std::string fresh = folder + ".brackwel-0123456789abcdef.tmp";
        const std::string link = folder + ".brackwel-fedcba9876543210.tmp";
        const std::string victim = folder + "victim.txt";
        { std::ofstream(victim) << "precious"; }
        const bool links = ::symlink(victim.c_str(), link.c_str()) == 0;
        for (const std::string& name : temporaryFiles(folder))
            age(folder + name, std::chrono::minutes(11));
        { std::ofstream(fresh) << "at work"; }
        Lines stay = {".brackwel-0123456789abcdef.tmp"};
        if (links)
            stay.push_back(".brackwel-fedcba9876543210.tmp");

        ASSERT_EQ(copyOnce(other, folder + "other.mp3"), FileJob::End::Completed);
        EXPECT_EQ(contentOf(folder + "other.mp3"), patterned(1000, 'o'));
        EXPECT_EQ(temporaryFiles(folder), stay);
        EXPECT_EQ(contentOf(fresh), "at work");
        EXPECT_EQ(contentOf(victim), "precious");
    }
}

// A job that places a file into a folder removes there exactly what killed jobs leave: regular
// files of the temporary files' names that nobody has written for 10 minutes. Anything else
// stays byte for byte, and nothing is written or removed through a link.
TEST(KilledJob, TheirLeftoversGoOnlyOnceStale) {
    using std::chrono::minutes;
    enum Kind { kFile, kLink, kFolder };
    const struct {
        const char* name;
        const char* leftover;
        Kind kind;
        minutes age;
        bool stays;
    } cases[] = {
        {"left an hour ago", ".brackwel-0123456789abcdef.tmp", kFile, minutes(60), false},
        {"just over the limit", ".brackwel-fedcba9876543210.tmp", kFile,
         sys::kStaleAfter + minutes(1), false},
        {"written a minute ago", ".brackwel-0123456789abcdef.tmp", kFile, minutes(1), true},
        {"just under the limit", ".brackwel-0123456789abcdef.tmp", kFile,
         sys::kStaleAfter - minutes(1), true},
        {"a link an hour old", ".brackwel-0123456789abcdef.tmp", kLink, minutes(60), true},
        {"a folder an hour old", ".brackwel-0123456789abcdef.tmp", kFolder, minutes(60), true},
        {"15 digits", ".brackwel-0123456789abcde.tmp", kFile, minutes(60), true},
        {"capital digits", ".brackwel-0123456789ABCDEF.tmp", kFile, minutes(60), true},
        {"a letter beyond f", ".brackwel-0123456789abcdeg.tmp", kFile, minutes(60), true},
        {"more after the name", ".brackwel-0123456789abcdef.tmp.mp3", kFile, minutes(60), true},
        {"the tag library's", "MELVTMP.0123456789abcdef.$$$", kFile, minutes(60), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        const std::string source = scratch.file("a.mp3", patterned(250000));
        const std::string folder = scratch.folder("t");
        const std::string leftover = folder + c.leftover;
        const std::string victim = scratch.file("t/victim.txt", "precious");
        if (c.kind == kLink)
            ASSERT_EQ(::symlink(victim.c_str(), leftover.c_str()), 0);
        else if (c.kind == kFolder)
            ASSERT_EQ(::mkdir(leftover.c_str(), 0755), 0);
        else
            scratch.file(std::string("t/") + c.leftover, patterned(9000, 'x'));
        age(leftover, c.age);

        ASSERT_EQ(copyOnce(source, folder + "a.mp3"), FileJob::End::Completed);
        EXPECT_EQ(contentOf(folder + "a.mp3"), patterned(250000));
        EXPECT_EQ(exists(leftover), c.stays);
        if (c.stays && c.kind == kFile) {
            EXPECT_EQ(contentOf(leftover), patterned(9000, 'x'));
        }
        EXPECT_EQ(contentOf(victim), "precious");
    }
}
