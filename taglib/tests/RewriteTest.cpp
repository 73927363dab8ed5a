// A rewrite through a temporary file beside the file: two processes saving in one folder at
// once, saves killed at any moment, temporary files left over, what the file carries besides
// its bytes.
#include "FileRewriter.h"
#include "KilledWriters.h"
#include "LibraryState.h"
#include "Paths.h"
#include "ScratchMount.h"
#include "Tag2Reader.h"
#include "Tag2Writer.h"
#include "TempFile.h"
#include "TestFiles.h"
#include "UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <string>

using namespace ormlet;
using killedwriters::age;
using killedwriters::kill9;
using killedwriters::killAtRandom;

namespace {

// What one saving process found wrong, as its exit status.
enum SaveFault { kNone, kSaveFailed, kWrongFile };
const char* const kFaultNames[] = {"none", "a save failed", "the file held another's bytes"};

// Saves the file round after round with a title of its own, and checks after each save that
// the file holds that title and its own audio.
int saveRounds(const std::string& path, const Bytes& audio, char who, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        TTag2Rec tag{};
        const std::string title = who + std::to_string(round);
        setSlot(tag, kTitle, title);
        if (setTag2(path.c_str(), tag) != tsOk)
            return kSaveFailed;
        TTag2Rec read{};
        const Bytes bytes = readBytes(path);
        if (getTag2(path.c_str(), read) != tsOk || slotText(read, kTitle) != title ||
            bytes.size() < audio.size() ||
            !std::equal(audio.begin(), audio.end(), bytes.end() - long(audio.size())))
            return kWrongFile;
    }
    return kNone;
}

} // namespace

// Two processes (two copies of the program, or the program and a module) save two files of
// one folder at once, many times: neither takes the other's temporary file, so each file
// keeps its own audio and the tag its own process wrote, and every save succeeds.
TEST(Rewrite, TwoProcessesSavingInOneFolderKeepTheirOwnFiles) {
    constexpr int kRounds = 150;
    ScratchDir dir;
    const std::string paths[2] = {dir.file("a.mp3"), dir.file("b.mp3")};
    const Bytes audio[2] = {audioBytes(200000, 1), audioBytes(200000, 2)};
    for (int k = 0; k < 2; ++k)
        writeBytes(paths[k], audio[k]);

    // Both start when the pipe closes.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = ::fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            ::close(start[1]);
            char byte;
            (void)!::read(start[0], &byte, 1);
            ::_exit(saveRounds(paths[k], audio[k], char('A' + k), kRounds));
        }
    }
    ::close(start[0]);
    ::close(start[1]);
    for (int k = 0; k < 2; ++k) {
        int status = 0;
        ASSERT_EQ(::waitpid(children[k], &status, 0), children[k]);
        ASSERT_TRUE(WIFEXITED(status)) << "process " << k << " ended by signal";
        const int fault = WEXITSTATUS(status);
        EXPECT_EQ(fault, kNone) << "process " << k << ": " << kFaultNames[std::min(fault, 2)];
    }
    for (int k = 0; k < 2; ++k) {
        TTag2Rec read{};
        ASSERT_EQ(getTag2(paths[k].c_str(), read), tsOk);
        EXPECT_EQ(slotText(read, kTitle), char('A' + k) + std::to_string(kRounds - 1));
        const Bytes bytes = readBytes(paths[k]);
        ASSERT_GE(bytes.size(), audio[k].size());
        EXPECT_EQ(Bytes(bytes.end() - long(audio[k].size()), bytes.end()), audio[k]) << k;
    }
}

// A temporary file left by a killed save (this version's "MELVTMP.", 16 hex digits, ".$$$", or
// earlier versions' one name "MELVTMP.$$$") goes with the next rewrite in its folder. One
// written lately may be another process's save at work and stays byte for byte, as does
// anything of such a name that is no regular file, and any other name; nothing is ever written
// through such a name.
TEST(Rewrite, LeftoverTemporaryFilesGoOnlyOnceStale) {
    using std::chrono::minutes;
    using sys::kStaleAfter;
    ScratchDir dir;
    const std::string path = dir.file("song.mp3");
    const std::string victim = dir.file("victim.txt");
    const Bytes song = concat({tag23(textFrame("TIT2", "Old")), audioBytes(500)});
    enum Kind { kFile, kLink, kFolder };
    const struct {
        const char* name;
        const char* leftover;
        Kind kind;
        minutes age;
        bool stays;
    } cases[] = {
        {"the one name, left an hour ago", "MELVTMP.$$$", kFile, minutes(60), false},
        {"the one name, just over the limit", "MELVTMP.$$$", kFile, kStaleAfter + minutes(1),
         false},
        {"the one name, written a minute ago", "MELVTMP.$$$", kFile, minutes(1), true},
        {"the one name, just under the limit", "MELVTMP.$$$", kFile, kStaleAfter - minutes(1),
         true},
        {"the one name, a link an hour old", "MELVTMP.$$$", kLink, minutes(60), true},
        {"a random name, left an hour ago", "MELVTMP.0123456789abcdef.$$$", kFile, minutes(60),
         false},
        {"a random name, just over the limit", "MELVTMP.fedcba9876543210.$$$", kFile,
         kStaleAfter + minutes(1), false},
        {"a random name, written a minute ago", "MELVTMP.0123456789abcdef.$$$", kFile, minutes(1),
         true},
        {"a random name, a link an hour old", "MELVTMP.0123456789abcdef.$$$", kLink, minutes(60),
         true},
        {"a random name, a folder an hour old", "MELVTMP.0123456789abcdef.$$$", kFolder,
         minutes(60), true},
        {"15 digits", "MELVTMP.0123456789abcde.$$$", kFile, minutes(60), true},
        {"capital digits", "MELVTMP.0123456789ABCDEF.$$$", kFile, minutes(60), true},
        {"a letter beyond f", "MELVTMP.0123456789abcdeg.$$$", kFile, minutes(60), true},
        {"more after the name", "MELVTMP.0123456789abcdef.$$$.mp3", kFile, minutes(60), true},
    };
    for (const auto& c : cases) {
        const std::string leftover = dir.file(c.leftover);
        for (const bool del : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (del ? ", DelTAG2" : ", SetTAG2"));
            writeBytes(path, song);
            writeBytes(victim, text("precious"));
            if (c.kind == kLink)
                ASSERT_EQ(::symlink(victim.c_str(), leftover.c_str()), 0);
            else if (c.kind == kFolder)
                ASSERT_EQ(::mkdir(leftover.c_str(), 0755), 0);
            else
                writeBytes(leftover, audioBytes(9000, 7));
            age(leftover, c.age);

            TTag2Rec tag{};
            setSlot(tag, kTitle, "New");
            ASSERT_EQ(del ? delTag2(path.c_str()) : setTag2(path.c_str(), tag), tsOk);
            EXPECT_EQ(readBytes(path),
                      del ? audioBytes(500) : concat({buildTag2(tag, nullptr), audioBytes(500)}));
            EXPECT_EQ(tempFiles(dir.path()),
                      c.stays ? std::vector<std::string>{c.leftover} : std::vector<std::string>{});
            if (c.stays && c.kind == kFile) {
                EXPECT_EQ(readBytes(leftover), audioBytes(9000, 7));
            }
            EXPECT_EQ(readBytes(victim), text("precious"));
            if (c.kind == kFolder)
                ::rmdir(leftover.c_str());
            else
                ::unlink(leftover.c_str());
        }
    }
}

namespace {

// A process that saves the song over and over (a title, another title, no tag) until it is
// killed; with stopAt, it stops instead inside its first save's copy, at that call of the
// call-back, and says so through ready.
pid_t startSaving(const std::string& path, int ready, int stopAt) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    static int sReady;
    static int sStopAt;
    static int sCalls;
    sReady = ready;
    sStopAt = stopAt;
    sCalls = 0;
    setCallback([] {
        if (++sCalls != sStopAt)
            return;
        (void)!::write(sReady, "x", 1);
        for (;;)
            ::pause();
    });
    for (;;) {
        TTag2Rec tag{};
        setSlot(tag, kTitle, "A");
        setTag2(path.c_str(), tag);
        setSlot(tag, kTitle, "B");
        setTag2(path.c_str(), tag);
        delTag2(path.c_str());
    }
}

// Whether the song is one of the versions its saves write, whole.
void expectWhole(const std::string& path, const std::vector<Bytes>& versions,
                 const std::string& when) {
    const Bytes now = readBytes(path);
    EXPECT_NE(std::find(versions.begin(), versions.end(), now), versions.end())
        << "after a kill " << when << ", the song is none of its versions (" << now.size()
        << " bytes)";
}

// Kills a save inside its copy, at the call-back's first call and at a later one.
void killInsideCopies(const std::string& path, const std::vector<Bytes>& versions) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    for (const int stopAt : {1, 100}) {
        const pid_t child = startSaving(path, ready[1], stopAt);
        ASSERT_GT(child, 0);
        char byte;
        const bool stopped = ::read(ready[0], &byte, 1) == 1;
        kill9(child);
        ASSERT_TRUE(stopped);
        expectWhole(path, versions, "at call " + std::to_string(stopAt) + " of the call-back");
    }
    ::close(ready[0]);
    ::close(ready[1]);
}

// Kills saving processes at random times, spread over about four saves each.
void killSavesAtRandom(const std::string& path, const std::vector<Bytes>& versions, int kills) {
    const auto start = std::chrono::steady_clock::now();
    TTag2Rec tag{};
    setSlot(tag, kTitle, "A");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    const auto save = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    killAtRandom([&] { return startSaving(path, -1, 0); }, save, kills,
                 [&](int k) { expectWhole(path, versions, "at random " + std::to_string(k)); });
}

} // namespace

// A save killed at any moment (kill -9, a crash) leaves the song whole, the old version or the new
// one, and nothing that stays for ever. Where the file system makes files without a name, a save's
// temporary file has none until it is complete, so a save killed during its copy leaves nothing.
// Elsewhere (FUSE exFAT, as phones and players come) it is named at once; whatever killed saves
// leave goes with the next save in the folder once nobody has written it for a while, but a fresh
// one (another process's save at work) stays, as does a link of such a name.
TEST(Rewrite, KilledSavesLeaveTheSongWholeAndNothingForEver) {
    ScratchDir scratch;
    ScratchMount exfat(scratch.path(), ScratchMount::Kind::ExfatFuse, 64 << 20);
    if (!exfat.mounted())
        std::cout << "the named temporary files of FUSE exFAT untried: " << exfat.why() << "\n";
    const Bytes audio = audioBytes(1 << 20);
    TTag2Rec a{};
    setSlot(a, kTitle, "A");
    TTag2Rec b{};
    setSlot(b, kTitle, "B");
    const Bytes original = concat({tag23(textFrame("TIT2", "Old")), audio});
    const std::vector<Bytes> versions = {original, concat({buildTag2(a, nullptr), audio}),
                                         concat({buildTag2(b, nullptr), audio}), audio};
    const std::string folders[] = {scratch.path() + "/", exfat.dir()};
    for (const std::string& folder : folders) {
        if (folder.empty())
            continue;
        const bool named = folder == exfat.dir();
        SCOPED_TRACE(named ? "FUSE exFAT" : "the scratch folder");
        const std::string path = folder + "song.mp3";
        writeBytes(path, original);
        ASSERT_NO_FATAL_FAILURE(killInsideCopies(path, versions));
        EXPECT_EQ(tempFiles(folder).empty(), !named);
        ASSERT_NO_FATAL_FAILURE(killSavesAtRandom(path, versions, 40));

        // Another process's save at work, and a link of that name (where there are links).
        const std::string fresh = folder + "MELVTMP.0123456789abcdef.$$$";
        const std::string link = folder + "MELVTMP.fedcba9876543210.$$$";
        const std::string victim = folder + "victim.txt";
        writeBytes(victim, text("precious"));
        const bool links = ::symlink(victim.c_str(), link.c_str()) == 0;
        std::vector<std::string> stay = {paths::nameOf(fresh)};
        if (links)
            stay.push_back(paths::nameOf(link));
        std::sort(stay.begin(), stay.end());
        for (const std::string& name : tempFiles(folder))
            age(folder + name, std::chrono::minutes(11));
        writeBytes(fresh, audioBytes(3000, 5));

        ASSERT_EQ(setTag2(path.c_str(), a), tsOk);
        EXPECT_EQ(readBytes(path), versions[1]);
        EXPECT_EQ(tempFiles(folder), stay);
        EXPECT_EQ(readBytes(fresh), audioBytes(3000, 5));
        EXPECT_EQ(readBytes(victim), text("precious"));
    }
}

// What file managers keep beside a song (its tags, a comment, a rating) and an ACL that lets a
// housemate listen survive a save and a delete of the tag, as with cp -a; so do a read-only
// song's attributes, which its owner may not write (the tests run as root, so that song's
// saves run as an unprivileged owner). A song without an ACL, in a folder whose default ACL
// would give a new file one, stays without.
TEST(Rewrite, ExtendedAttributesAndAclSurvive) {
    ScratchDir scratch;
    AttributeFolder folder(scratch.path());
    if (!folder.ready())
        GTEST_SKIP() << folder.why();
    const std::string acl = aclReadableBy(4321);
    const std::string shared = folder.dir() + "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    const std::string path = shared + "/song.mp3";
    const Bytes song = concat({tag23(textFrame("TIT2", "Old")), audioBytes(5000)});
    enum Acl { kNoAcl, kOwnAcl, kFoldersAcl };
    const struct {
        const char* name;
        mode_t mode;
        Acl acl;
        bool byOwner;
    } cases[] = {
        {"its own ACL", 0640, kOwnAcl, false},
        {"no ACL, in a folder that gives new files one", 0640, kFoldersAcl, false},
        {"read-only, saved by its owner", 0444, kNoAcl, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        if (c.byOwner && !unprivileged::available(&why)) {
            std::cout << "skipped \"" << c.name << "\": " << why << "\n";
            continue;
        }
        writeBytes(path, song);
        for (const auto& [name, value] :
             std::map<std::string, std::string>{{"user.xdg.tags", "svadba,leto"},
                                                {"user.xdg.comment", "Prvý tanec"},
                                                {"user.baloo.rating", "8"},
                                                {"user.empty", ""}})
            ASSERT_EQ(::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0);
        if (c.acl != kNoAcl) {
            const char* name =
                c.acl == kOwnAcl ? "system.posix_acl_access" : "system.posix_acl_default";
            ASSERT_EQ(::setxattr(c.acl == kOwnAcl ? path.c_str() : shared.c_str(), name, acl.data(),
                                 acl.size(), 0),
                      0);
        }
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.byOwner) {
            // The way in open to all (where the scratch folder's file system has modes at all).
            ::chmod(scratch.path().c_str(), 0755);
            unprivileged::giveToChild(shared);
            unprivileged::giveToChild(path);
        }
        const auto before = extendedAttributes(path);
        ASSERT_EQ(before.count("system.posix_acl_access"), c.acl == kOwnAcl ? 1u : 0u);

        const auto saves = [&] {
            TTag2Rec tag{};
            setSlot(tag, kTitle, "New");
            for (const bool del : {false, true}) {
                SCOPED_TRACE(del ? "DelTAG2" : "SetTAG2");
                ASSERT_EQ(del ? delTag2(path.c_str()) : setTag2(path.c_str(), tag), tsOk);
                EXPECT_EQ(extendedAttributes(path), before);
                struct stat st {};
                ASSERT_EQ(::stat(path.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, c.mode);
            }
        };
        if (c.byOwner)
            EXPECT_TRUE(unprivileged::runAsChild(saves));
        else
            saves();
        EXPECT_EQ(readBytes(path), audioBytes(5000));
        ::removexattr(shared.c_str(), "system.posix_acl_default");
        ::unlink(path.c_str());
    }
}
