#include "Tag2Writer.h"
#include "FileSizeLimit.h"
#include "LibraryState.h"
#include "Tag1.h"
#include "Tag2Bytes.h"
#include "Tag2Reader.h"
#include "TestFiles.h"
#include "UnprivilegedChild.h"

#include "Cp1250.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>

using namespace ormlet;

namespace {

// kEmptyTag2 with each of the frames given in place of its empty frame of the same id, the
// frames kept from an old tag after the twelve, and the header's size set to fit.
Bytes expectedTag(const std::vector<Bytes>& frames, const Bytes& kept = {}) {
    Bytes twelve;
    for (size_t at = 10; at + 10 <= kEmptyTag2.size() && kEmptyTag2[at] != 0;) {
        const size_t size = size_t(kEmptyTag2[at + 6]) << 8 | kEmptyTag2[at + 7];
        Bytes empty(kEmptyTag2.begin() + long(at), kEmptyTag2.begin() + long(at + 10 + size));
        for (const Bytes& given : frames) {
            if (std::equal(given.begin(), given.begin() + 4, empty.begin()))
                empty = given;
        }
        twelve = concat({twelve, empty});
        at += 10 + size;
    }
    return tag23(concat({twelve, kept}), 4);
}

// Frames of a tag as they stand, padding left out.
std::vector<Bytes> framesOf(const Bytes& tag) {
    std::vector<Bytes> frames;
    for (size_t at = 10; at + 10 <= tag.size() && tag[at] != 0;) {
        const size_t size = size_t(tag[at + 4]) << 24 | size_t(tag[at + 5]) << 16 |
                            size_t(tag[at + 6]) << 8 | tag[at + 7];
        if (at + 10 + size > tag.size())
            break;
        frames.emplace_back(tag.begin() + long(at), tag.begin() + long(at + 10 + size));
        at += 10 + size;
    }
    return frames;
}

Bytes utf16Frame(const std::string& id, const std::u16string& value) {
    return frame(id, concat({{1}, utf16le(value)}));
}

// A CP1250 text as UTF-16 with a byte order mark.
Bytes wide(const std::string& cp1250Text) {
    return utf16le(cp1250::decode(cp1250Text));
}

// A version 2, 3 or 4 tag: header, frames (their layout does not matter here), padding and,
// when the flags say so in version 4, the 10-byte footer.
Bytes tagOfVersion(uint8_t version, uint8_t flags = 0, size_t padding = 0) {
    Bytes tag = tag23(textFrame(version == 2 ? "TT2" : "TIT2", "other version"), padding, flags);
    tag[3] = version;
    if (version == 4 && (flags & 0x10)) {
        Bytes footer(tag.begin(), tag.begin() + 10);
        std::copy_n("3DI", 3, footer.begin());
        tag = concat({tag, footer});
    }
    return tag;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return st.st_mode;
}

// Whether this process is writing a temporary file in the folder: one of a rewrite's names, or
// a file without a name there (the kernel shows it as "#" and its number).
bool writingIn(const std::string& folder) {
    if (!tempFiles(folder).empty())
        return true;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (!error && target.starts_with(folder + "/#"))
            return true;
    }
    return false;
}

int gCalls = 0;
void countCall() {
    ++gCalls;
}

class CallbackScope {
public:
    explicit CallbackScope(TTagCallback callback) {
        gCalls = 0;
        setCallback(callback);
    }
    ~CallbackScope() { setCallback(nullptr); }
};

class Tag2Write : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir.file("song.mp3");
    TTag2Rec tag{};

    // The frames of the tag a save wrote from the record, and the file's bytes after it.
    std::vector<Bytes> savedFrames(const TTag2Rec& saved) const {
        const Bytes bytes = readBytes(path);
        return framesOf(Bytes(bytes.begin(), bytes.begin() + saved.TagSize));
    }
    Bytes afterSavedTag(const TTag2Rec& saved) const {
        const Bytes bytes = readBytes(path);
        return Bytes(bytes.begin() + saved.TagSize, bytes.end());
    }
};

} // namespace

TEST_F(Tag2Write, EmptyRecordGivesThe151ByteTagBeforeTheUntouchedFile) {
    const Bytes audio = concat({audioBytes(3000), tag1Block("t", "", "", "", "", 1, 2)});
    writeBytes(path, audio);
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    const Bytes written = readBytes(path);
    ASSERT_EQ(written.size(), audio.size() + 151);
    const Bytes expectedHeader = {'I', 'D', '3', 3, 0, 0, 0, 0, 1, 13};
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 10), expectedHeader);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 151), kEmptyTag2);
    EXPECT_EQ(Bytes(written.begin() + 151, written.end()), audio);
    EXPECT_EQ(int32_t(tag.TagSize), 151);

    TTag2Rec read{};
    for (auto& slot : read.Slots)
        slot.Len = 9;
    ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
    for (const auto& slot : read.Slots)
        EXPECT_EQ(slot.Len, 0);
}

TEST_F(Tag2Write, FullRecordRoundTripsAndGives3211Bytes) {
    for (int slot = 0; slot < kTag2Slots; ++slot)
        setSlot(tag, slot, std::string(255, char('a' + slot)));
    setSlot(tag, kGenre, std::string(255, 'g'));
    writeBytes(path, audioBytes(100));
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(int32_t(tag.TagSize), 3211);
    EXPECT_EQ(readBytes(path).size(), 3311u);
    TTag2Rec read{};
    ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
    for (int slot = 0; slot < kTag2Slots; ++slot)
        EXPECT_EQ(slotText(read, slot), slotText(tag, slot)) << slot;
}

TEST_F(Tag2Write, ReplacesAnOldTagAndItsPaddingAndKeepsTheRest) {
    const Bytes rest = concat({audioBytes(5000), tag1Block("x", "", "", "", "", 0, 0)});
    writeBytes(path, concat({tag23(textFrame("TIT2", "Old"), 700), rest}));
    setSlot(tag, kTitle, "New");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(readBytes(path), concat({expectedTag({textFrame("TIT2", "New")}), rest}));
    ASSERT_EQ(delTag2(path.c_str()), tsOk);
    EXPECT_EQ(readBytes(path), rest);
}

TEST_F(Tag2Write, DeleteAfterWriteGivesBackTheOriginal) {
    const Bytes original = audioBytes(7777, 3);
    writeBytes(path, original);
    setSlot(tag, kArtist, "Artist");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    ASSERT_EQ(delTag2(path.c_str()), tsOk);
    EXPECT_EQ(readBytes(path), original);
}

// A tag of another ID3v2 version cannot be read here; writing a new tag in front of it would
// bury it inside the audio. SetTAG2 leaves it alone; DelTAG2 clears it by its header's size.
TEST_F(Tag2Write, TagOfAnotherVersionIsLeftAloneByTheWriterAndDeletedWhole) {
    const Bytes rest = concat({audioBytes(3000), tag1Block("t", "", "", "", "", 1, 2)});
    struct Case {
        const char* name;
        Bytes tag;
    } cases[] = {
        {"2.2", tagOfVersion(2)},
        {"2.4", tagOfVersion(4)},
        {"2.4 with padding", tagOfVersion(4, 0, 500)},
        {"2.4 with a footer", tagOfVersion(4, 0x10)},
        {"2.4 unsynchronised, with a footer", tagOfVersion(4, 0x90, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes original = concat({c.tag, rest});
        writeBytes(path, original);
        setSlot(tag, kTitle, "New");
        EXPECT_EQ(setTag2(path.c_str(), tag), tsBadTag);
        EXPECT_EQ(readBytes(path), original);
        EXPECT_TRUE(tempFiles(dir.path()).empty());
        ASSERT_EQ(delTag2(path.c_str()), tsOk);
        EXPECT_EQ(readBytes(path), rest);
        // And now the program's own tag can be written.
        ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
        EXPECT_EQ(readBytes(path), concat({expectedTag({textFrame("TIT2", "New")}), rest}));
    }
}

// Versions whose layout is unknown, and tags that run past the end of the file, stay.
TEST_F(Tag2Write, UnknownVersionOrTagPastTheEndIsNotDeleted) {
    Bytes tooLong = tagOfVersion(4, 0x10);
    tooLong[8] = 0x7F;
    for (const Bytes& tag2 : {tagOfVersion(5), tagOfVersion(1), tagOfVersion(0xFF), tooLong}) {
        const Bytes original = concat({tag2, audioBytes(400)});
        writeBytes(path, original);
        EXPECT_EQ(delTag2(path.c_str()), tsBadTag);
        EXPECT_EQ(setTag2(path.c_str(), tag), tsBadTag);
        EXPECT_EQ(readBytes(path), original);
    }
}

TEST_F(Tag2Write, DeleteWithoutATagLeavesTheFileAlone) {
    writeBytes(path, audioBytes(300));
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    EXPECT_EQ(delTag2(path.c_str()), tsOk);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readBytes(path), audioBytes(300));
}

TEST_F(Tag2Write, CallbackRunsOncePerCopiedBlockAndAfterTheLastRead) {
    CallbackScope scope(countCall);
    struct Case {
        size_t after;
        int calls;
    } cases[] = {{5000, 4}, {4096, 3}, {4097, 4}, {2048, 2}, {1, 2}, {0, 1}, {300000, 148}};
    const Bytes oldTag = tag23(textFrame("TIT2", "t"), 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        writeBytes(path, concat({oldTag, audioBytes(c.after)}));
        gCalls = 0;
        ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
        EXPECT_EQ(gCalls, c.calls);
        gCalls = 0;
        ASSERT_EQ(delTag2(path.c_str()), tsOk);
        EXPECT_EQ(gCalls, c.calls);
        EXPECT_EQ(readBytes(path), audioBytes(c.after));
    }
}

TEST_F(Tag2Write, ShortAndMissingFiles) {
    writeBytes(path, audioBytes(49));
    EXPECT_EQ(setTag2(path.c_str(), tag), tsTooShort);
    EXPECT_EQ(delTag2(path.c_str()), tsTooShort);
    EXPECT_EQ(readBytes(path), audioBytes(49));
    const std::string missing = dir.file("missing.mp3");
    EXPECT_EQ(setTag2(missing.c_str(), tag), tsOpenFailed);
    EXPECT_EQ(delTag2(missing.c_str()), tsOpenFailed);
    EXPECT_FALSE(exists(missing));
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

// Run by an unprivileged user, so that a read-only file is really read-only to the writer.
TEST_F(Tag2Write, RewrittenFileKeepsItsMode) {
    if (std::string why; !unprivileged::available(&why))
        GTEST_SKIP() << why;
    unprivileged::giveToChild(dir.path());
    const auto asChild = [&] {
        for (mode_t mode : {0444, 0400, 0640, 0755}) {
            SCOPED_TRACE(mode);
            writeBytes(path, audioBytes(1000));
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
            EXPECT_EQ(modeOf(path) & 07777, mode);
            ASSERT_EQ(delTag2(path.c_str()), tsOk);
            EXPECT_EQ(modeOf(path) & 07777, mode);
            EXPECT_EQ(readBytes(path), audioBytes(1000));
            ::chmod(path.c_str(), 0644);
        }
    };
    EXPECT_TRUE(unprivileged::runAsChild(asChild));
}

// Another user's file, in a folder the caller may write: replacing it would hand the file to
// the caller. Neither writer replaces it unless the new file can keep its owner.
TEST_F(Tag2Write, FileOfAnotherUserIsNotTakenOver) {
    if (!unprivileged::runningAsRoot())
        GTEST_SKIP() << "making a file of another user needs root";
    if (std::string why; !unprivileged::available(&why))
        GTEST_SKIP() << why;
    unprivileged::giveToChild(dir.path());
    const Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(5000)});
    struct Case {
        mode_t mode;
        TTagStatus status;
    } cases[] = {
        {0644, tsOpenFailed},  // the caller could not write it
        {0666, tsWriteFailed}, // it could, but the new file cannot be given to the owner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        writeBytes(path, bytes);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        const auto asChild = [&] {
            TTag2Rec record{};
            setSlot(record, kTitle, "Taken");
            EXPECT_EQ(setTag2(path.c_str(), record), c.status);
            EXPECT_EQ(delTag2(path.c_str()), c.status);
            EXPECT_TRUE(tempFiles(dir.path()).empty());
        };
        EXPECT_TRUE(unprivileged::runAsChild(asChild));
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(readBytes(path), bytes);
    }

    // The caller's own file keeps its owner; a group the caller is not in cannot be kept, and
    // that does not stop the write.
    writeBytes(path, bytes);
    ASSERT_EQ(::chown(path.c_str(), unprivileged::childUid(), 0), 0);
    const auto asChild = [&] {
        TTag2Rec record{};
        setSlot(record, kTitle, "Mine");
        EXPECT_EQ(setTag2(path.c_str(), record), tsOk);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, unprivileged::childUid());
        EXPECT_EQ(st.st_gid, unprivileged::childGid());
    };
    EXPECT_TRUE(unprivileged::runAsChild(asChild));
}

// Where the rights allow (here: root), the new file gets the old one's owner and group.
TEST_F(Tag2Write, RewrittenFileKeepsItsOwnerAndGroup) {
    if (!unprivileged::runningAsRoot())
        GTEST_SKIP() << "making a file of another user needs root";
    writeBytes(path, audioBytes(1000));
    ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
    for (const bool del : {false, true}) {
        ASSERT_EQ(del ? delTag2(path.c_str()) : setTag2(path.c_str(), tag), tsOk);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 8765u);
    }
    EXPECT_EQ(readBytes(path), audioBytes(1000));
}

// The old tag says it is longer than the file: rewriting would lose the audio.
TEST_F(Tag2Write, TagRunningPastTheFileIsLeftAlone) {
    Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(2000)});
    bytes[8] = 0x7F;
    writeBytes(path, bytes);
    EXPECT_EQ(setTag2(path.c_str(), tag), tsBadTag);
    EXPECT_EQ(delTag2(path.c_str()), tsBadTag);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

// "/" is the separator: a full path puts the temporary file beside the file, a bare name in
// the current folder, and never anywhere else.
TEST_F(Tag2Write, TemporaryFileLiesInTheFilesFolder) {
    static std::string here;
    static std::string elsewhere;
    static bool present;
    static bool strayed;
    ScratchDir other;
    here = dir.path();
    elsewhere = other.path();
    CallbackScope scope([] {
        present = present || writingIn(here);
        strayed = strayed || writingIn(elsewhere);
    });
    writeBytes(path, audioBytes(100));
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    for (const bool bare : {false, true}) {
        SCOPED_TRACE(bare);
        present = strayed = false;
        ASSERT_EQ(::chdir(bare ? dir.path().c_str() : other.path().c_str()), 0);
        const TTagStatus status = setTag2(bare ? "song.mp3" : path.c_str(), tag);
        ASSERT_EQ(::chdir(cwd), 0);
        EXPECT_EQ(status, tsOk);
        EXPECT_TRUE(present);
        EXPECT_FALSE(strayed);
        EXPECT_TRUE(tempFiles(dir.path()).empty());
    }
}

// A file named like a temporary file, an earlier version's or this one's, is no song.
TEST_F(Tag2Write, FileNamedLikeATemporaryFileIsNotTruncated) {
    const Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(500)});
    for (const char* name : {"MELVTMP.$$$", "MELVTMP.0123456789abcdef.$$$"}) {
        SCOPED_TRACE(name);
        const std::string temp = dir.file(name);
        writeBytes(temp, bytes);
        EXPECT_EQ(setTag2(temp.c_str(), tag), tsWriteFailed);
        EXPECT_EQ(delTag2(temp.c_str()), tsWriteFailed);
        EXPECT_EQ(readBytes(temp), bytes);
        EXPECT_EQ(tempFiles(dir.path()), std::vector<std::string>{name});
        ::unlink(temp.c_str());
    }
}

TEST_F(Tag2Write, SymbolicLinkStaysAndItsTargetIsRewritten) {
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(dir.file("links").c_str(), 0755), 0);
    const std::string real = dir.file("real/song.mp3");
    const std::string link = dir.file("links/song.mp3");
    writeBytes(real, audioBytes(600));
    ASSERT_EQ(::symlink("../real/song.mp3", link.c_str()), 0);
    setSlot(tag, kTitle, "Linked");
    ASSERT_EQ(setTag2(link.c_str(), tag), tsOk);
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(readBytes(real),
              concat({expectedTag({textFrame("TIT2", "Linked")}), audioBytes(600)}));
    EXPECT_TRUE(tempFiles(dir.file("real")).empty());
    EXPECT_TRUE(tempFiles(dir.file("links")).empty());
    ASSERT_EQ(delTag2(link.c_str()), tsOk);
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(readBytes(real), audioBytes(600));
}

// A folder where no file can be created (here: one the caller may not write).
TEST_F(Tag2Write, FailureToCreateTheTemporaryFileLeavesTheFile) {
    if (std::string why; !unprivileged::available(&why))
        GTEST_SKIP() << why;
    const Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(500)});
    writeBytes(path, bytes);
    unprivileged::giveToChild(path);
    unprivileged::giveToChild(dir.path());
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const auto asChild = [&] {
        EXPECT_EQ(setTag2(path.c_str(), tag), tsWriteFailed);
        EXPECT_EQ(delTag2(path.c_str()), tsWriteFailed);
    };
    EXPECT_TRUE(unprivileged::runAsChild(asChild));
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

namespace {

// Sets or clears a file's immutable flag (root only; where the file system has it): no one,
// root neither, may then replace or remove the file.
bool setImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return done;
}

} // namespace

// The file is replaced only by a finished copy: when the replacement fails (the file is
// immutable), the file is whole and the finished copy goes.
TEST_F(Tag2Write, FailureToReplaceLeavesTheFileAndNoTemporaryFile) {
    const Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(5000)});
    writeBytes(path, bytes);
    if (!setImmutable(path, true))
        GTEST_SKIP() << "no immutable files here (needs root and a file system that has them)";
    const TTagStatus set = setTag2(path.c_str(), tag);
    const TTagStatus del = delTag2(path.c_str());
    ASSERT_TRUE(setImmutable(path, false));
    EXPECT_EQ(set, tsWriteFailed);
    EXPECT_EQ(del, tsWriteFailed);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

TEST_F(Tag2Write, FailedWriteLeavesTheFileAndNoTemporaryFile) {
    const Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(300000)});
    writeBytes(path, bytes);
    TTagStatus set;
    TTagStatus del;
    {
        FileSizeLimit limit(100000);
        set = setTag2(path.c_str(), tag);
        del = delTag2(path.c_str());
    }
    EXPECT_EQ(set, tsWriteFailed);
    EXPECT_EQ(del, tsWriteFailed);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

// From inside the call-back no other writer may start: it fails and touches nothing.
TEST_F(Tag2Write, WriterCalledFromTheCallbackFails) {
    static std::string other;
    static std::vector<TTagStatus> results;
    other = dir.file("other.mp3");
    results.clear();
    const Bytes otherBytes = concat(
        {tag23(textFrame("TIT2", "o")), audioBytes(500), tag1Block("o", "", "", "", "", 0, 0)});
    writeBytes(other, otherBytes);
    CallbackScope scope([] {
        if (!results.empty())
            return;
        TTag2Rec tag2{};
        TTag1Rec tag1{};
        results = {setTag2(other.c_str(), tag2), delTag2(other.c_str()),
                   setTag1(other.c_str(), tag1), delTag1(other.c_str()),
                   getTag2(other.c_str(), tag2)};
    });
    writeBytes(path, audioBytes(5000));
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(results, (std::vector<TTagStatus>{tsWriteFailed, tsWriteFailed, tsWriteFailed,
                                                tsWriteFailed, tsOk}));
    EXPECT_EQ(readBytes(other), otherBytes);
    EXPECT_EQ(readBytes(path), concat({kEmptyTag2, audioBytes(5000)}));
    // The guard is free again afterwards.
    TTag1Rec tag1{};
    EXPECT_EQ(setTag1(other.c_str(), tag1), tsOk);
}

// Frames other writers put into a tag survive a save of the twelve fields.
TEST_F(Tag2Write, KeepsWhatItDoesNotEdit) {
    const Bytes picture =
        frame("APIC", concat({{0}, text("image/jpeg"), {0, 3, 0}, Bytes(20000, 0xD8)}));
    const Bytes userText = frame("TXXX", concat({{0}, text("KEY"), {0}, text("value")}));
    const Bytes bookkeeping =
        frame("COMM", concat({{0}, text("eng"), text("iTunNORM"), {0}, text("1 2")}));
    const Bytes lyrics = frame("USLT", concat({{0}, text("eng"), {0}, text("la la")}));
    const Bytes firstTitle = textFrame("TIT2", "dup");
    const Bytes wideTitle = utf16Frame("TIT2", u"日本 x");
    const Bytes firstComment = frame("COMM", concat({{0}, text("eng"), {0}, text("c1")}));
    const Bytes lastComment = frame("COMM", concat({{0}, text("slk"), {0}, text("c2")}));
    const Bytes oldTag = tag23(concat({firstTitle, picture, userText, firstComment, bookkeeping,
                                       lyrics, wideTitle, lastComment, textFrame("TALB", "Album")}),
                               300);
    const Bytes rest = audioBytes(3000);
    writeBytes(path, concat({oldTag, rest}));

    ASSERT_EQ(getTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(slotText(tag, kTitle), "?? x");
    EXPECT_EQ(slotText(tag, kComment), "c2");
    setSlot(tag, kAlbum, "New album");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);

    // The unchanged title and comment keep every frame they were read from, in their order.
    const Bytes expected =
        expectedTag({concat({firstTitle, wideTitle}), concat({firstComment, lastComment}),
                     textFrame("TALB", "New album")},
                    concat({picture, userText, bookkeeping, lyrics}));
    ASSERT_GT(expected.size(), 16384u);
    EXPECT_EQ(readBytes(path), concat({expected, rest}));
    EXPECT_EQ(int32_t(tag.TagSize), int32_t(expected.size()));

    TTag2Rec read{};
    ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
    EXPECT_EQ(slotText(read, kTitle), "?? x");
    EXPECT_EQ(slotText(read, kAlbum), "New album");
    EXPECT_EQ(slotText(read, kComment), "c2");

    // A second save of the same record changes nothing.
    ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
    EXPECT_EQ(readBytes(path), concat({expected, rest}));

    // An edited title replaces both old frames with the program's own.
    setSlot(read, kTitle, "Plain");
    ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
    TTag2Rec again{};
    ASSERT_EQ(getTag2(path.c_str(), again), tsOk);
    EXPECT_EQ(slotText(again, kTitle), "Plain");
    const Bytes now = readBytes(path);
    EXPECT_EQ(std::search(now.begin(), now.end(), wideTitle.begin(), wideTitle.end()), now.end());
    EXPECT_EQ(std::search(now.begin(), now.end(), firstTitle.begin(), firstTitle.end()), now.end());
}

// Junk after the frames (not zero padding) ends the walk cleanly, but a version 2.2 name with a
// NUL after it is a frame that other readers take: it and the frames after it stay.
TEST_F(Tag2Write, OldThreeLetterFramesAreKeptAndJunkPaddingDropped) {
    const Bytes oldName = frame(std::string("TT2\0", 4), {0, 'x'});
    const Bytes artist = textFrame("TPE1", "Artist");
    const Bytes rest = audioBytes(400);
    writeBytes(path,
               concat({tag23(concat({oldName, artist, text("MP3ext V3.3.19(ansi)")}), 20), rest}));
    ASSERT_EQ(getTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(slotText(tag, kArtist), "Artist");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(readBytes(path), concat({expectedTag({artist}, oldName), rest}));
}

// A frame whose size runs past the tag's end hides what follows it: the tag still reads as far
// as it goes, but no write may rebuild it, changed record or not.
TEST_F(Tag2Write, TagThatDoesNotWalkToItsEndIsRefusedAndKept) {
    const Bytes kept = frame("TXXX", concat({{0}, text("A"), {0}, text("1")}));
    Bytes broken = frame("PRIV", text("data"));
    broken[4] = 0x7F;
    const Bytes original = concat(
        {tag23(concat({textFrame("TIT2", "Title"), kept, broken, frame("TXXX", {0, 'B', 0})})),
         audioBytes(500)});
    writeBytes(path, original);
    ASSERT_EQ(getTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(slotText(tag, kTitle), "Title");
    EXPECT_EQ(setTag2(path.c_str(), tag), tsBadTag);
    setSlot(tag, kTitle, "Changed");
    EXPECT_EQ(setTag2(path.c_str(), tag), tsBadTag);
    EXPECT_EQ(readBytes(path), original);
    EXPECT_TRUE(tempFiles(dir.path()).empty());
    // Deleting still takes the tag whole by its header's size.
    ASSERT_EQ(delTag2(path.c_str()), tsOk);
    EXPECT_EQ(readBytes(path), audioBytes(500));
}

TEST(Tag2Build, NoOldTagGivesThePlainLayout) {
    TTag2Rec tag{};
    setSlot(tag, kUrl, "http://u");
    setSlot(tag, kComment, "note");
    setSlot(tag, kGenre, "(17)Rock");
    const std::vector<uint8_t> built = buildTag2(tag, nullptr);
    EXPECT_EQ(Bytes(built.begin(), built.end()),
              expectedTag({frame("WXXX", concat({{0, 0}, text("http://u")})),
                           frame("COMM", concat({{0, 0, 0, 0, 0}, text("note")})),
                           textFrame("TCON", "(17)Rock")}));
}

// Every other reader takes encoding 0 as ISO-8859-1: a text it would misread goes as UTF-16
// with a byte order mark; a text both code pages spell alike stays byte for byte as it was.
TEST(Tag2Build, TextsOtherReadersWouldMisreadAreWrittenAsUtf16) {
    const std::string shared = "B\xE9la Bart\xF3k, \xE1\xE4\xF4\xFD\xD3 \xA0\xA9"; // Béla Bartók...
    const std::string slovak = "Zimn\xE1 piese\xF2 \xE8. 1"; // Zimná pieseň č. 1
    const std::string controls = "\x9A\x9E\x8A\x8E";         // šžŠŽ
    TTag2Rec tag{};
    setSlot(tag, kTitle, slovak);
    setSlot(tag, kArtist, shared);
    setSlot(tag, kAlbum, "5 \x80");
    setSlot(tag, kComment, controls);
    setSlot(tag, kGenre, "In\xFD");
    // A URL is ISO-8859-1 whatever the encoding byte says: its bytes stay as they are.
    setSlot(tag, kUrl, "http://x.sk/\x9A");
    const Bytes expected = expectedTag(
        {frame("TIT2", concat({{1}, wide(slovak)})), textFrame("TPE1", shared),
         frame("TALB", concat({{1}, wide("5 \x80")})),
         frame("COMM", concat({{1, 0, 0, 0}, wide(""), {0, 0}, wide(controls)})),
         textFrame("TCON", "In\xFD"), frame("WXXX", concat({{0, 0}, text("http://x.sk/\x9A")}))});
    const std::vector<uint8_t> built = buildTag2(tag, nullptr);
    EXPECT_EQ(Bytes(built.begin(), built.end()), expected);
    // The plain frames really are encoding 0.
    const Bytes artist = frame("TPE1", concat({{0}, text(shared)}));
    EXPECT_NE(std::search(built.begin(), built.end(), artist.begin(), artist.end()), built.end());
}

// The slots hold 255 CP1250 characters however many bytes their UTF-16 takes.
TEST_F(Tag2Write, WideTextsRoundTripAndKeepTheOthersExact) {
    const std::string slovak = "\xC8\x9A\x9E\xBE\x9D\xF2\xE8\xEC"; // Čšžľťňčě
    for (int slot = 0; slot < kTag2Slots; ++slot)
        setSlot(tag, slot, std::string(255 / slovak.size() + 1, 'x') + slovak);
    setSlot(tag, kTitle, std::string(255, '\xE8'));
    setSlot(tag, kComment, std::string(255, '\x9A'));
    setSlot(tag, kUrl, "http://example.sk/");
    writeBytes(path, audioBytes(1000));
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    TTag2Rec read{};
    ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
    for (int slot = 0; slot < kTag2Slots; ++slot)
        EXPECT_EQ(slotText(read, slot), slotText(tag, slot)) << slot;
    EXPECT_EQ(int32_t(tag.TagSize), int32_t(readBytes(path).size() - 1000));

    // A save of the unchanged record keeps every frame; an edit of one writes that one anew.
    const Bytes before = readBytes(path);
    ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
    EXPECT_EQ(readBytes(path), before);
    setSlot(read, kArtist, "Plain");
    ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
    TTag2Rec again{};
    ASSERT_EQ(getTag2(path.c_str(), again), tsOk);
    for (int slot = 0; slot < kTag2Slots; ++slot)
        EXPECT_EQ(slotText(again, slot), slotText(read, slot)) << slot;
}

// ID3v2.3 allows several comments without a description (one per language) and several WXXX
// frames (one per description): a save that leaves their slot alone keeps them all.
TEST_F(Tag2Write, UnchangedSlotKeepsEveryFrameBehindIt) {
    const Bytes english = frame("COMM", concat({{0}, text("eng"), {0}, text("In English")}));
    const Bytes slovak =
        frame("COMM", concat({{1}, text("slk"), utf16le(u""), {0, 0}, utf16le(u"Po slovensky")}));
    const Bytes home = frame("WXXX", concat({{0}, text("home"), {0}, text("http://a.sk")}));
    const Bytes shop = frame("WXXX", concat({{1}, utf16le(u"shop"), {0, 0}, text("http://b.sk")}));
    const Bytes rest = audioBytes(1000);
    writeBytes(path,
               concat({tag23(concat({english, home, textFrame("TIT2", "Old"), slovak, shop}), 100),
                       rest}));
    ASSERT_EQ(getTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(slotText(tag, kComment), "Po slovensky");
    EXPECT_EQ(slotText(tag, kUrl), "http://b.sk");

    setSlot(tag, kTitle, "New");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(readBytes(path), concat({expectedTag({textFrame("TIT2", "New"), concat({home, shop}),
                                                    concat({english, slovak})}),
                                       rest}));

    // A changed comment or URL replaces only the frame the slot was read from, which keeps
    // its language or description; the others stay as they were.
    setSlot(tag, kComment, "Nov\xFD");
    setSlot(tag, kUrl, "http://c.sk");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    const Bytes newSlovak = frame("COMM", concat({{0}, text("slk"), {0}, text("Nov\xFD")}));
    const Bytes newShop =
        frame("WXXX", concat({{1}, utf16le(u"shop"), {0, 0}, text("http://c.sk")}));
    EXPECT_EQ(readBytes(path),
              concat({expectedTag({textFrame("TIT2", "New"), concat({home, newShop}),
                                   concat({english, newSlovak})}),
                      rest}));
    TTag2Rec back{};
    ASSERT_EQ(getTag2(path.c_str(), back), tsOk);
    EXPECT_EQ(slotText(back, kComment), "Nov\xFD");
    EXPECT_EQ(slotText(back, kUrl), "http://c.sk");

    // A text the language byte cannot spell goes as UTF-16 and still keeps the language.
    setSlot(back, kComment, "\x9A");
    ASSERT_EQ(setTag2(path.c_str(), back), tsOk);
    const Bytes wideSlovak =
        frame("COMM", concat({{1}, text("slk"), utf16le(u""), {0, 0}, utf16le(u"\u0161")}));
    const Bytes now = readBytes(path);
    EXPECT_NE(std::search(now.begin(), now.end(), wideSlovak.begin(), wideSlovak.end()), now.end());
    EXPECT_NE(std::search(now.begin(), now.end(), english.begin(), english.end()), now.end());
}

// Header flags other writers set wrongly: an extended-header flag with no extended header, and
// an unsynchronisation flag over frames whose sizes count the bytes as they stand (0xFF 0xE0
// and more in a picture prove the tag was never unsynchronised). The reading that walks to the
// tag's end is taken; a save keeps every frame. A tag that cannot be walked either way, or
// whose reading as the flags say is cut off by the tag's end, is refused.
TEST_F(Tag2Write, HeaderFlagsThatLieAreReadTheWayTheFramesWalk) {
    const Bytes artist = textFrame("TPE1", "Artist");
    const Bytes picture = frame(
        "APIC",
        concat({{0}, text("image/png"), {0, 3, 0}, {0xFF, 0xE2, 0xFF, 0x00, 0x00, 0xFF, 0xFF}}));
    const Bytes track = textFrame("TRCK", "7");
    const Bytes comment = frame("COMM", concat({{0}, text("eng"), {0}, text("note")}));
    const Bytes frames = concat({artist, picture, track, comment});
    // An extended header of size 6: flags, padding size.
    const Bytes extended = {0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
    // A tag truly unsynchronised: 0xFF 0x00 stands for 0xFF, sizes count the bytes undone.
    const Bytes wavy = frame("PRIV", concat({text("o"), {0, 0xFF, 0xF0, 0xFF}}));
    Bytes wavyUnsynced = wavy;
    for (size_t i = wavyUnsynced.size(); i-- > 0;)
        if (wavyUnsynced[i] == 0xFF)
            wavyUnsynced.insert(wavyUnsynced.begin() + long(i + 1), 0x00);
    Bytes brokenPicture = picture;
    brokenPicture[7] += 200;
    // Its size two bytes short: undone, the last frame runs past the end; as they stand, the
    // frames end exactly, the private frame with a 0x00 in it.
    Bytes wavyCut = tag23(concat({artist, track, comment, wavyUnsynced}), 0, 0x80);
    wavyCut[9] -= 2;

    struct Case {
        const char* name;
        Bytes tag;
        Bytes other; // the frame kept after the twelve; empty: the tag cannot be rebuilt
    };
    const std::vector<Case> cases = {
        {"extended flag, no extended header", tag23(frames, 20, 0x40), picture},
        {"a real extended header", tag23(concat({extended, frames}), 20, 0x40), picture},
        {"unsynchronised flag, sizes counted before", tag23(frames, 20, 0x80), picture},
        {"really unsynchronised", tag23(concat({artist, wavyUnsynced, track, comment}), 0, 0x80),
         wavy},
        {"both flags, neither true", tag23(frames, 0, 0xC0), picture},
        {"no reading walks", tag23(concat({artist, brokenPicture, track, comment}), 20, 0xC0), {}},
        {"really unsynchronised, cut short", wavyCut, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes original = concat({c.tag, audioBytes(700)});
        writeBytes(path, original);
        TTag2Rec read{};
        ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(slotText(read, kArtist), "Artist");
        if (c.other.empty()) {
            EXPECT_EQ(setTag2(path.c_str(), read), tsBadTag);
            EXPECT_EQ(readBytes(path), original);
            continue;
        }
        EXPECT_EQ(slotText(read, kTrack), "7");
        EXPECT_EQ(slotText(read, kComment), "note");
        ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(savedFrames(read), framesOf(expectedTag({artist, track, comment}, c.other)));
        EXPECT_EQ(afterSavedTag(read), audioBytes(700));
    }
}

// A text frame stored compressed or encrypted cannot be shown: its slot stays empty, and the
// frame stays byte for byte until the slot is edited.
TEST_F(Tag2Write, CompressedOrEncryptedTextFrameIsKeptUnlessEdited) {
    const Bytes compressed = frame("TIT2", {0, 0, 0, 9, 0x78, 0x9C, 1, 2, 3}, 0, 0x80);
    const Bytes encrypted = frame("TALB", {0x81, 0x13, 0x37, 0xAA}, 0, 0x40);
    const Bytes described = frame("COMM", {0x42, 0x42, 0x42}, 0, 0x80);
    const Bytes rest = audioBytes(300);
    writeBytes(
        path,
        concat({tag23(concat({compressed, encrypted, described, textFrame("TPE1", "Artist")})),
                rest}));
    ASSERT_EQ(getTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(slotText(tag, kTitle), "");
    EXPECT_EQ(slotText(tag, kAlbum), "");
    EXPECT_EQ(slotText(tag, kComment), "");
    setSlot(tag, kArtist, "Other");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(readBytes(path),
              concat({expectedTag({compressed, encrypted, textFrame("TPE1", "Other")}, described),
                      rest}));
    setSlot(tag, kTitle, "Title");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(
        readBytes(path),
        concat({expectedTag({textFrame("TIT2", "Title"), encrypted, textFrame("TPE1", "Other")},
                            described),
                rest}));
}

// Some taggers write frame IDs with a space or lower-case letters ("TST ", "TSA ", "TcMP"):
// they are frames like any other, kept byte for byte, and every frame after them is read and
// kept too.
TEST_F(Tag2Write, FramesWithOddIdsAreKeptWithEveryFrameAfterThem) {
    const Bytes sortTitle = textFrame("TST ", "Title, The");
    const Bytes sortAlbum = textFrame("TSA ", "Album, An");
    const Bytes compilation = textFrame("TcMP", "1");
    const Bytes title = textFrame("TIT2", "The Title");
    const Bytes artist = textFrame("TPE1", "Artist");
    const Bytes album = textFrame("TALB", "An Album");
    const Bytes track = textFrame("TRCK", "3/12");
    const Bytes year = textFrame("TYER", "2008");
    const Bytes genre = textFrame("TCON", "Pop");
    const Bytes composer = textFrame("TCOM", "Composer");
    const Bytes comment = frame("COMM", concat({{0}, text("eng"), {0}, text("Nice")}));
    const Bytes rest = audioBytes(2000);
    writeBytes(path, concat({tag23(concat({title, sortTitle, artist, sortAlbum, compilation, album,
                                           track, year, genre, comment, composer}),
                                   300),
                             rest}));
    ASSERT_EQ(getTag2(path.c_str(), tag), tsOk);
    const std::map<int, std::string> read = {
        {kTitle, "The Title"}, {kArtist, "Artist"}, {kAlbum, "An Album"}, {kTrack, "3/12"},
        {kYear, "2008"},       {kGenre, "Pop"},     {kComment, "Nice"},   {kComposer, "Composer"}};
    for (const auto& [slot, value] : read)
        EXPECT_EQ(slotText(tag, slot), value) << slot;

    const Bytes odd = concat({sortTitle, sortAlbum, compilation});
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(
        savedFrames(tag),
        framesOf(expectedTag({title, artist, album, track, year, genre, comment, composer}, odd)));
    EXPECT_EQ(afterSavedTag(tag), rest);

    setSlot(tag, kTitle, "Changed");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(savedFrames(tag), framesOf(expectedTag({textFrame("TIT2", "Changed"), artist, album,
                                                      track, year, genre, comment, composer},
                                                     odd)));
}

// A walk ends cleanly only at the tag's end or at padding: a zero byte or junk with a frame
// after it (a stray byte, a size one short) is no end, nor is a last frame cut short. Other
// readers stop there and would drop what follows; the tag still reads as far as it goes, but
// no writer rebuilds it.
TEST_F(Tag2Write, WalkStoppingBeforeAFrameIsRefused) {
    const Bytes title = textFrame("TIT2", "Title");
    const Bytes artist = textFrame("TPE1", "Artist");
    Bytes shortTitle = title;
    --shortTitle[7];
    Bytes nulLeftOut = frame("TIT2", {0, 'T', 'i', 't', 'l', 'e', 0});
    --nulLeftOut[7];
    Bytes artistTooLong = artist;
    artistTooLong[7] += 5;
    // Frame IDs other taggers write ("TST ", "TcMP") are frames like any other.
    Bytes sortTooLong = textFrame("TST ", "Title, The");
    sortTooLong[7] += 5;
    Bytes compilationTooLong = textFrame("TcMP", "1");
    compilationTooLong[7] += 5;
    struct Case {
        const char* name;
        Bytes frames;
        size_t padding;
    } cases[] = {
        {"a zero byte between two frames", concat({title, {0}, artist}), 0},
        {"a zero byte, a frame, then padding", concat({title, {0}, artist}), 100},
        {"junk between two frames", concat({title, text("junk"), artist}), 0},
        {"a size one byte short", concat({shortTitle, artist}), 20},
        {"a text's closing NUL left out of its size", concat({nulLeftOut, artist}), 20},
        {"the last frame running past the tag's end", concat({title, artistTooLong}), 0},
        {"a frame header cut by the tag's end", concat({title, text("TPE1"), {0, 0}}), 0},
        {"a last frame \"TST \" running past the tag's end", concat({title, sortTooLong}), 0},
        {"a last frame \"TcMP\" running past the tag's end", concat({title, compilationTooLong}),
         0},
        {"a frame header \"TST \" cut by the tag's end", concat({title, text("TST "), {0, 0}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes original = concat({tag23(c.frames, c.padding), audioBytes(900)});
        writeBytes(path, original);
        TTag2Rec read{};
        ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(slotText(read, kTitle).substr(0, 4), "Titl");
        EXPECT_EQ(setTag2(path.c_str(), read), tsBadTag);
        setSlot(read, kAlbum, "Album");
        EXPECT_EQ(setTag2(path.c_str(), read), tsBadTag);
        EXPECT_EQ(readBytes(path), original);
        EXPECT_TRUE(tempFiles(dir.path()).empty());
    }
}

// Some writers store a version 2.3 tag's frame sizes in version 2.4's synchsafe form. Read
// plainly, a frame of 128 bytes or more swallows the frames after it and ends inside a later
// one or in the padding. Where the synchsafe reading walks the tag and finds more frames, it is
// taken, and a save writes every frame back with its plain size, its body byte for byte. Where
// it ends at junk, that could be the rest of a frame it misread: the tag is refused, as is one
// that neither reading walks.
TEST_F(Tag2Write, SynchsafeFrameSizesAreReadAndWrittenBackPlain) {
    const Bytes title = textFrame("TIT2", "Title");
    const Bytes artist = textFrame("TPE1", "Artist");
    const Bytes picture =
        frame("APIC", concat({{0}, text("image/png"), {0, 3, 0}, Bytes(200, 0x42)}));
    const Bytes album = textFrame("TALB", "Album");
    const Bytes comment = frame("COMM", concat({{0}, text("eng"), {0}, text("Note")}));
    const Bytes lyrics =
        frame("USLT", concat({{0}, text("eng"), {0}, text(std::string(150, 'l'))}));
    const Bytes frames =
        concat({title, artist, synchsafeSized(picture), album, comment, synchsafeSized(lyrics)});
    const Bytes plainLarge = frame("PRIV", Bytes(200, 0x11)); // 0xC8: no synchsafe number
    // Read synchsafe, a large frame one byte too long for the tag leaves its own end as junk.
    Bytes pastTheEnd = frame("APIC", concat({{0}, text("image/png"), {0, 3, 0}, Bytes(300, 0x62)}));
    ++pastTheEnd[7];
    struct Case {
        const char* name;
        Bytes tag;
        bool refused;
    } cases[] = {
        {"no padding: the plain reading lands inside a frame", tag23(frames), false},
        {"padding: the plain reading ends in it", tag23(frames, 400), false},
        {"sizes of both kinds", tag23(concat({frames, plainLarge, title})), true},
        {"a large frame running past the tag's end", tag23(concat({title, artist, pastTheEnd})),
         true},
        {"junk after the frames", tag23(concat({frames, text("MP3ext V3.3.19(ansi)")}), 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes original = concat({c.tag, audioBytes(600)});
        writeBytes(path, original);
        TTag2Rec read{};
        ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(slotText(read, kArtist), "Artist");
        if (c.refused) {
            EXPECT_EQ(setTag2(path.c_str(), read), tsBadTag);
            EXPECT_EQ(readBytes(path), original);
            continue;
        }
        EXPECT_EQ(slotText(read, kAlbum), "Album");
        EXPECT_EQ(slotText(read, kComment), "Note");
        ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(savedFrames(read), framesOf(expectedTag({title, artist, album, comment},
                                                          concat({picture, lyrics}))));
        EXPECT_EQ(afterSavedTag(read), audioBytes(600));
    }
}

// Read synchsafe, a large frame ends on a frame inside it, and that reading then stops at junk
// that holds a frame only synchsafe sizes let fit: the plain reading is taken. A save keeps the
// large frame and drops the junk, after which the synchsafe reading would walk exactly and find
// more frames: the saved tag would read differently, and the next save change it again. It is
// refused.
TEST_F(Tag2Write, TagThatWouldReadBackOtherwiseIsRefused) {
    Bytes body = concat({{0}, text("image/png"), {0, 3, 0}, Bytes(200, 'B')});
    ASSERT_EQ(body.size(), 213u); // 341 = 0x155, read synchsafe: 213
    body = concat({body, frame("TALB", {0, 'x'})});
    body.resize(341, 0);
    Bytes junk = concat({text("abcd"), {0, 0, 1, 0x7F, 0, 0}}); // 383, read synchsafe: 255
    junk.resize(300, 0);
    const Bytes original = concat(
        {tag23(concat({textFrame("TIT2", "Title"), frame("APIC", body), junk})), audioBytes(400)});
    writeBytes(path, original);
    ASSERT_EQ(getTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(slotText(tag, kTitle), "Title");
    EXPECT_EQ(slotText(tag, kAlbum), "");
    EXPECT_EQ(setTag2(path.c_str(), tag), tsBadTag);
    EXPECT_EQ(readBytes(path), original);
}

// A tag with the unsynchronisation flag set over frames whose sizes count the bytes as they
// stand. Undone, a private frame's 0xFF 0x00 pairs shrink and its size runs into the next
// frame: with junk after the frames, that frame is then no end of the walk; with the last frame
// swallowed, the undone reading ends in the rest of its header as in junk, where the frames as
// they stand end exactly. Either way the frames are taken as they stand, and the private frame
// keeps its bytes.
TEST_F(Tag2Write, WrongUnsynchronisationFlagKeepsTheFramesAsTheyStand) {
    const Bytes title = textFrame("TIT2", "Title");
    const Bytes priv = frame("PRIV", concat({text("owner"), {0, 0xFF, 0x00, 0xFF, 0x00, 0x12}}));
    const Bytes artist = textFrame("TPE1", "Artist");
    const Bytes comment = frame("COMM", concat({{0}, text("eng"), {0}, text("Note")}));
    struct Case {
        const char* name;
        Bytes frames;
    } cases[] = {
        {"junk after the frames",
         concat({title, priv, artist, comment, text("MP3ext V3.3.19(ansi)")})},
        {"the last frame behind the private one", concat({title, comment, priv, artist})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, concat({tag23(c.frames, 30, 0x80), audioBytes(700)}));
        TTag2Rec read{};
        ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(slotText(read, kArtist), "Artist");
        EXPECT_EQ(slotText(read, kComment), "Note");
        ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(savedFrames(read), framesOf(expectedTag({title, artist, comment}, priv)));
        EXPECT_EQ(afterSavedTag(read), audioBytes(700));
    }
}

// Unsynchronisation never leaves 0xFF before 0xE0 or more: a tag holding such a pair was
// never unsynchronised, whatever its flag says, and is walked as it stands first. That reading
// is taken where it walks cleanly, even where the undone one walks too: one byte into the
// padding, or over junk that the raw reading leaves as padding.
TEST_F(Tag2Write, TagHoldingFFE0IsWalkedAsItStandsFirst) {
    const Bytes title = textFrame("TIT2", "Title");
    const Bytes object =
        frame("GEOB", concat({{0}, text("a/b"), {0}, text("f"), {0}, text("d"), {0, 0xFF, 0xE2}}));
    const Bytes priv = frame("PRIV", concat({text("owner"), {0, 0xFF, 0x00, 'x'}}));
    Bytes pairs = text("owner");
    for (int i = 0; i < 6; ++i)
        pairs.insert(pairs.end(), {0xFF, 0x00});
    const Bytes manyPairs = frame("PRIV", pairs);
    struct Case {
        const char* name;
        Bytes last;
        Bytes junk;
    } cases[] = {
        {"padding after", priv, {}},
        {"junk, then padding", manyPairs, text("junk!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, concat({tag23(concat({title, object, c.last, c.junk}), 10, 0x80),
                                 audioBytes(500)}));
        TTag2Rec read{};
        ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
        ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(savedFrames(read), framesOf(expectedTag({title}, concat({object, c.last}))));
    }
}

// An extended header gives its size, the bytes after the size field, in its first four bytes:
// 6 or 10 in the tags known, but a header of another size still ends where it says. The frames
// behind it are read and kept; a frame there that runs past the tag's end is no padding, and
// the tag is refused with every byte kept.
TEST_F(Tag2Write, ExtendedHeaderOfAnotherSizeEndsWhereItSays) {
    const Bytes title = textFrame("TIT2", "Title");
    const Bytes artist = textFrame("TPE1", "Artist");
    const Bytes priv = frame("PRIV", concat({text("owner"), {0, 0xFF, 0x12}}));
    // Truly unsynchronised: 0xFF 0x00 stands for 0xFF, the size counts the bytes undone.
    Bytes privUnsynced = priv;
    privUnsynced.insert(privUnsynced.end() - 1, 0x00);
    // Flags, padding size and two bytes more; the other with a CRC too.
    const Bytes extended8 = {0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    const Bytes extended12 = {0, 0, 0, 12, 0x80, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0, 0};
    Bytes pictureTooLong = frame("APIC", concat({{0}, text("image/png"), {0, 3, 0}, Bytes(60, 1)}));
    pictureTooLong[7] += 1;
    struct Case {
        const char* name;
        Bytes tag;
        Bytes kept; // the frame kept after the twelve; empty: the tag cannot be rebuilt
    } cases[] = {
        {"an extended header of 8 bytes", tag23(concat({extended8, title, priv, artist}), 20, 0x40),
         priv},
        {"an extended header of 12 bytes in an unsynchronised tag",
         tag23(concat({extended12, title, privUnsynced, artist}), 0, 0xC0), priv},
        {"a picture behind it running past the tag's end",
         tag23(concat({extended12, pictureTooLong}), 0, 0x40),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes original = concat({c.tag, audioBytes(500)});
        writeBytes(path, original);
        TTag2Rec read{};
        ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
        if (c.kept.empty()) {
            EXPECT_EQ(setTag2(path.c_str(), read), tsBadTag);
            EXPECT_EQ(readBytes(path), original);
            continue;
        }
        EXPECT_EQ(slotText(read, kTitle), "Title");
        EXPECT_EQ(slotText(read, kArtist), "Artist");
        ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(savedFrames(read), framesOf(expectedTag({title, artist}, c.kept)));
        EXPECT_EQ(afterSavedTag(read), audioBytes(500));
    }
}

// A tag flagged unsynchronised whose frames hold 0xFF before 0xE0 or more was never
// unsynchronised (or is damaged): undoing its 0xFF 0x00 pairs would change the frames on a
// guess. Where the frames walk as they stand they are kept so, even where the undone bytes
// read with synchsafe sizes would find more frames; where they walk only undone, the tag is
// refused with every byte kept.
TEST_F(Tag2Write, UndoneFramesHoldingFFE0AreNeverTaken) {
    // JPEG data opens with FF D8 FF E0, and FF 00 stands for FF in its coded part. Its size,
    // 256, is 128 read synchsafe: undone, the picture then ends where its bytes read as a frame.
    Bytes head = concat({{0}, text("image/jpeg"), {0, 3, 0}, {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0}});
    head.resize(129, 0x01);
    const Bytes picture = frame("APIC", concat({head, textFrame("TPE1", std::string(116, 'a'))}));
    ASSERT_EQ(picture.size(), 266u);
    const Bytes title = textFrame("TIT2", "Title");
    const Bytes artist = textFrame("TPE1", "Artist");
    // Sized as undone: as they stand, the frame is a byte too long for its size.
    Bytes priv = frame("PRIV", concat({text("owner"), {0, 0xFF, 0x00, 0xFF, 0xE2, 0x01}}));
    --priv[7];
    struct Case {
        const char* name;
        Bytes tag;
        bool refused;
    } cases[] = {
        {"frames that walk as they stand", tag23(concat({title, picture}), 0, 0x80), false},
        {"frames that walk only undone", tag23(concat({title, priv, artist}), 0, 0x80), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes original = concat({c.tag, audioBytes(500)});
        writeBytes(path, original);
        TTag2Rec read{};
        ASSERT_EQ(getTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(slotText(read, kTitle), "Title");
        if (c.refused) {
            EXPECT_EQ(setTag2(path.c_str(), read), tsBadTag);
            EXPECT_EQ(readBytes(path), original);
            continue;
        }
        EXPECT_EQ(slotText(read, kArtist), "");
        ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
        EXPECT_EQ(savedFrames(read), framesOf(expectedTag({title}, picture)));
        EXPECT_EQ(afterSavedTag(read), audioBytes(500));
    }
}
