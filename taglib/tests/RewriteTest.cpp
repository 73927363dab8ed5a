// A rewrite through a temporary file beside the file: two processes saving in one folder at
// once, a temporary file left over by an earlier run, what the file carries besides its bytes.
#include "FileRewriter.h"
#include "ScratchMount.h"
#include "Tag2Reader.h"
#include "Tag2Writer.h"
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

// Earlier versions wrote every rewrite to "MELVTMP.$$$". One left over by an ended run goes
// with the next rewrite in its folder. One written lately may be an older copy's rewrite at
// work and stays byte for byte, as does anything at that name that is no regular file; nothing
// is ever written through that name.
TEST(Rewrite, LeftoverOfTheFixedNameGoesOnlyOnceStale) {
    using std::chrono::minutes;
    ScratchDir dir;
    const std::string path = dir.file("song.mp3");
    const std::string fixed = dir.file("MELVTMP.$$$");
    const std::string victim = dir.file("victim.txt");
    const Bytes song = concat({tag23(textFrame("TIT2", "Old")), audioBytes(500)});
    const struct {
        const char* name;
        bool link;
        minutes age;
        bool stays;
    } cases[] = {
        {"left an hour ago", false, minutes(60), false},
        {"left just over the limit", false, kStaleAfter + minutes(1), false},
        {"written a minute ago", false, minutes(1), true},
        {"just under the limit", false, kStaleAfter - minutes(1), true},
        {"a link, an hour old", true, minutes(60), true},
    };
    for (const auto& c : cases) {
        for (const bool del : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (del ? ", DelTAG2" : ", SetTAG2"));
            writeBytes(path, song);
            writeBytes(victim, text("precious"));
            if (c.link)
                ASSERT_EQ(::symlink(victim.c_str(), fixed.c_str()), 0);
            else
                writeBytes(fixed, audioBytes(9000, 7));
            const auto then = std::chrono::system_clock::now() - c.age;
            const timespec times[2] = {{std::chrono::system_clock::to_time_t(then), 0},
                                       {std::chrono::system_clock::to_time_t(then), 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, fixed.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

            TTag2Rec tag{};
            setSlot(tag, kTitle, "New");
            ASSERT_EQ(del ? delTag2(path.c_str()) : setTag2(path.c_str(), tag), tsOk);
            EXPECT_EQ(readBytes(path),
                      del ? audioBytes(500) : concat({buildTag2(tag, nullptr), audioBytes(500)}));
            EXPECT_EQ(tempFiles(dir.path()), c.stays ? std::vector<std::string>{"MELVTMP.$$$"}
                                                     : std::vector<std::string>{});
            if (c.stays && !c.link) {
                EXPECT_EQ(readBytes(fixed), audioBytes(9000, 7));
            }
            EXPECT_EQ(readBytes(victim), text("precious"));
            ::unlink(fixed.c_str());
        }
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
