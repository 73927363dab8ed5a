#include "Tag1.h"
#include "FileSizeLimit.h"
#include "ScratchMount.h"
#include "TestFiles.h"
#include "UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

using namespace ormlet;

namespace {

std::string textOf(const uint8_t* chars, uint8_t length) {
    return std::string(reinterpret_cast<const char*>(chars), length);
}
template <size_t N> std::string textOf(const ShortText<N>& field) {
    return textOf(field.Chars, field.Len);
}
template <size_t N> void setText(ShortText<N>& field, const std::string& value) {
    field.Len = uint8_t(value.size());
    std::memcpy(field.Chars, value.data(), value.size());
}

TTag1Rec parsed(const Bytes& block) {
    TTag1Rec tag{};
    clearTag1(tag);
    EXPECT_TRUE(parseTag1(block.data(), tag));
    return tag;
}

} // namespace

TEST(Tag1Parse, TrimsTitlesAndCommentsButNotTheYear) {
    struct Case {
        const char* name;
        std::string title;
        std::string year;
        std::string expectedTitle;
        std::string expectedYear;
    } cases[] = {
        {"blank padded", "ABCD" + std::string(26, ' '), "1999", "ABCD", "1999"},
        {"NUL padded", "ABCD", "1999", "ABCD", "1999"},
        {"blanks then NULs", "ABCD  ", "99  ", "ABCD", "99  "},
        {"blanks inside kept", " A B ", "", " A B", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TTag1Rec tag = parsed(tag1Block(c.title, "", "", c.year, "", 0, 0));
        EXPECT_EQ(textOf(tag.Title), c.expectedTitle);
        EXPECT_EQ(textOf(tag.Year), c.expectedYear);
    }
}

TEST(Tag1Parse, CommentAndTrackShareByte126) {
    // A version-1.0 comment padded with blanks: trimmed, and the blank is the track number.
    TTag1Rec tag = parsed(tag1Block("", "", "", "", "Hello" + std::string(25, ' '), 0, 17));
    EXPECT_EQ(textOf(tag.Comment), "Hello");
    EXPECT_EQ(tag.Track, 32);
    EXPECT_EQ(tag.Genre, 17);

    const std::string full = "abcdefghijklmnopqrstuvwxyz0123";
    tag = parsed(tag1Block("", "", "", "", full, 0, 0));
    EXPECT_EQ(textOf(tag.Comment), full);
    EXPECT_EQ(tag.Track, '3');

    tag = parsed(tag1Block("", "", "", "", "Short", 7, 0));
    EXPECT_EQ(textOf(tag.Comment), "Short");
    EXPECT_EQ(tag.Track, 7);
}

TEST(Tag1Parse, BlockWithoutTagEmptiesTextsAndKeepsTrack) {
    TTag1Rec tag{};
    setText(tag.Title, "old");
    tag.Track = 9;
    Bytes block = tag1Block("T", "", "", "", "", 0, 3);
    block[0] = 'X';
    clearTag1(tag);
    EXPECT_FALSE(parseTag1(block.data(), tag));
    EXPECT_EQ(tag.Title.Len, 0);
    EXPECT_EQ(tag.Genre, 12);
    EXPECT_EQ(tag.Track, 9);
}

TEST(Tag1Build, GivesTheExact128Bytes) {
    TTag1Rec tag{};
    setText(tag.Title, "Title");
    setText(tag.Artist, "Artist");
    setText(tag.Album, "Album");
    setText(tag.Year, "2001");
    setText(tag.Comment, "Comment");
    tag.Track = 5;
    tag.Genre = 17;
    Bytes block(kTag1Size);
    buildTag1(tag, block.data());
    EXPECT_EQ(block, tag1Block("Title", "Artist", "Album", "2001", "Comment", 5, 17));
}

// A caller's record whose length bytes exceed the room must not spill over the next fields
// (or past the record): each counts as its field's room.
TEST(Tag1Build, OverlongLengthBytesAreTakenAsTheRoom) {
    TTag1Rec tag{};
    std::memset(&tag, 'x', sizeof tag);
    tag.Title.Len = 255;
    setText(tag.Artist, "Artist");
    tag.Year.Len = 200;
    tag.Comment.Len = 255;
    tag.Genre = 1;
    Bytes block(kTag1Size);
    buildTag1(tag, block.data());
    const std::string xs30(30, 'x');
    EXPECT_EQ(block, tag1Block(xs30, "Artist", xs30, "xxxx", xs30, 'x', 1));
}

class Tag1File : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir.file("song.mp3");
};

TEST_F(Tag1File, WriteAppendsOverwritesAndDeletes) {
    const Bytes audio = audioBytes(1000);
    writeBytes(path, audio);
    TTag1Rec tag{};
    setText(tag.Title, "One");
    tag.Genre = 8;
    ASSERT_EQ(setTag1(path.c_str(), tag), tsOk);
    const Bytes first = tag1Block("One", "", "", "", "", 0, 8);
    EXPECT_EQ(readBytes(path), concat({audio, first}));

    setText(tag.Title, "Two");
    ASSERT_EQ(setTag1(path.c_str(), tag), tsOk);
    EXPECT_EQ(readBytes(path), concat({audio, tag1Block("Two", "", "", "", "", 0, 8)}));

    TTag1Rec read{};
    ASSERT_EQ(getTag1(path.c_str(), read), tsOk);
    EXPECT_EQ(textOf(read.Title), "Two");
    EXPECT_EQ(read.Genre, 8);

    ASSERT_EQ(delTag1(path.c_str()), tsOk);
    EXPECT_EQ(readBytes(path), audio);
    EXPECT_EQ(delTag1(path.c_str()), tsOk);
    EXPECT_EQ(readBytes(path), audio);
    EXPECT_EQ(getTag1(path.c_str(), read), tsNoTag);
}

TEST_F(Tag1File, FileOfOneHundredBytesHasNoRoomForATag) {
    writeBytes(path, audioBytes(100));
    TTag1Rec tag{};
    setText(tag.Title, "keep");
    tag.Track = 4;
    EXPECT_EQ(getTag1(path.c_str(), tag), tsNoTag);
    EXPECT_EQ(tag.Title.Len, 0);
    EXPECT_EQ(tag.Genre, 12);
    EXPECT_EQ(tag.Track, 4);
    EXPECT_EQ(delTag1(path.c_str()), tsOk);
    EXPECT_EQ(readBytes(path).size(), 100u);
    EXPECT_EQ(setTag1(path.c_str(), tag), tsOk);
    EXPECT_EQ(readBytes(path).size(), 228u);
}

TEST_F(Tag1File, DeletingAFileThatIsOnlyATagLeavesItEmpty) {
    writeBytes(path, tag1Block("T", "A", "", "", "", 1, 2));
    EXPECT_EQ(delTag1(path.c_str()), tsOk);
    EXPECT_TRUE(readBytes(path).empty());
}

TEST_F(Tag1File, ShortFilesAreRefusedUntouched) {
    writeBytes(path, audioBytes(49));
    TTag1Rec tag{};
    setText(tag.Title, "keep");
    EXPECT_EQ(getTag1(path.c_str(), tag), tsTooShort);
    EXPECT_EQ(textOf(tag.Title), "keep");
    EXPECT_EQ(setTag1(path.c_str(), tag), tsTooShort);
    EXPECT_EQ(delTag1(path.c_str()), tsTooShort);
    EXPECT_EQ(readBytes(path), audioBytes(49));

    writeBytes(path, audioBytes(50));
    EXPECT_EQ(getTag1(path.c_str(), tag), tsNoTag);
    EXPECT_EQ(setTag1(path.c_str(), tag), tsOk);
    EXPECT_EQ(readBytes(path).size(), 178u);
}

// Run by an unprivileged user: as root a 0444 file opens for writing anyway, and a missing
// permission change would go unseen.
TEST_F(Tag1File, ReadOnlyFileIsWrittenAndStaysReadOnly) {
    if (std::string why; !unprivileged::available(&why))
        GTEST_SKIP() << why;
    unprivileged::giveToChild(dir.path());
    const auto asChild = [&] {
        writeBytes(path, audioBytes(500));
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        TTag1Rec tag{};
        setText(tag.Title, "RO");
        EXPECT_EQ(setTag1(path.c_str(), tag), tsOk);
        EXPECT_EQ(readBytes(path),
                  concat({audioBytes(500), tag1Block("RO", "", "", "", "", 0, 0)}));
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(delTag1(path.c_str()), tsOk);
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(readBytes(path), audioBytes(500));
    };
    EXPECT_TRUE(unprivileged::runAsChild(asChild));
}

// A write the disk refuses, at once or after 50 of the 128 bytes (a file size limit): the file
// stays as it was, with no part of a block at its end and no half of a new title.
TEST_F(Tag1File, FailedWriteLeavesTheFileAsItWas) {
    TTag1Rec tag{};
    setText(tag.Title, "A new title of thirty letters.");
    for (const bool tagged : {false, true}) {
        const Bytes bytes =
            tagged ? concat({audioBytes(200000), tag1Block("Old", "", "", "", "", 0, 1)})
                   : audioBytes(200000);
        const rlim_t at = tagged ? bytes.size() - kTag1Size : bytes.size();
        for (const rlim_t written : {0, 50}) {
            SCOPED_TRACE(std::string(tagged ? "over a block" : "appended") + ", cut after " +
                         std::to_string(written));
            writeBytes(path, bytes);
            TTagStatus status;
            {
                FileSizeLimit limit(at + written);
                status = setTag1(path.c_str(), tag);
            }
            EXPECT_EQ(status, tsWriteFailed);
            EXPECT_EQ(readBytes(path), bytes);
        }
    }
}

// The disk fills while the block is written: the file's last page has room for 50 of its 128
// bytes. Over an existing block the same happens where the block's end lies in a part of the
// file never written (a hole, which takes room on the disk once written).
TEST(Tag1FullDisk, WriteLeavesTheFileAsItWas) {
    ScratchDir dir;
    ScratchMount disk(dir.path(), ScratchMount::Kind::Tmpfs, 256 << 10);
    if (!disk.mounted())
        GTEST_SKIP() << "no full disk to be had: " << disk.why();
    // tmpfs takes room a page at a time.
    constexpr size_t kPage = 4096;
    const std::string path = disk.dir() + "song.mp3";
    const std::string filler = disk.dir() + "filler";
    TTag1Rec tag{};
    setText(tag.Title, "A new title of thirty letters.");
    for (const bool tagged : {false, true}) {
        SCOPED_TRACE(tagged ? "over a block" : "appended");
        const Bytes audio = audioBytes(4 * kPage - 50);
        if (tagged) {
            // Only the block's first 50 bytes are written; the rest of it, all zeros, is a hole.
            const Bytes block = tag1Block("Old", "", "", "", "", 0, 0);
            writeBytes(path, concat({audio, Bytes(block.begin(), block.begin() + 50)}));
            ASSERT_EQ(::truncate(path.c_str(), off_t(audio.size() + kTag1Size)), 0);
            TTag1Rec read{};
            ASSERT_EQ(getTag1(path.c_str(), read), tsOk);
        } else {
            writeBytes(path, audio);
        }
        const int fill = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fill, 0);
        const Bytes page(kPage, 'f');
        while (::write(fill, page.data(), page.size()) > 0) {
        }
        ::close(fill);
        const Bytes before = readBytes(path);

        EXPECT_EQ(setTag1(path.c_str(), tag), tsWriteFailed);
        EXPECT_EQ(readBytes(path), before);
        ::unlink(filler.c_str());
        ::unlink(path.c_str());
    }
}

// A file the caller may read but not write, in a folder of its own: neither writer changes it.
// A file size limit cannot fail the cut of DelTAG1 (shrinking a file is never limited), so
// the file belongs to another user here.
TEST_F(Tag1File, FileTheCallerCannotWriteGivesWriteFailed) {
    if (!unprivileged::runningAsRoot())
        GTEST_SKIP() << "making a file of another user needs root";
    if (std::string why; !unprivileged::available(&why))
        GTEST_SKIP() << why;
    const Bytes bytes = concat({audioBytes(500), tag1Block("Old", "", "", "", "", 0, 1)});
    writeBytes(path, bytes);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    unprivileged::giveToChild(dir.path());
    const auto asChild = [&] {
        TTag1Rec tag{};
        setText(tag.Title, "New");
        EXPECT_EQ(setTag1(path.c_str(), tag), tsWriteFailed);
        EXPECT_EQ(delTag1(path.c_str()), tsWriteFailed);
    };
    EXPECT_TRUE(unprivileged::runAsChild(asChild));
    EXPECT_EQ(readBytes(path), bytes);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// An ID3v1.0 block has a 30-character comment and no track. Its byte 126 (mostly a blank of
// the comment's padding) reads as the track; writing it back must not make the block v1.1 with
// track 32 for every other reader, while a real track number still does.
TEST_F(Tag1File, Version10BlockStaysVersion10UnlessATrackIsSet) {
    const Bytes audio = audioBytes(500);
    const std::string padded = "Hello" + std::string(25, ' ');
    const std::string full = "A comment of thirty characters";
    ASSERT_EQ(full.size(), 30u);
    struct Case {
        const char* name;
        std::string comment;
        std::string newTitle;
        int newTrack; // -1: as read
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"unchanged", padded, "Title", -1, tag1Block("Title", "A", "B", "1999", padded, 0, 7)},
        {"title edited", padded, "Other", -1, tag1Block("Other", "A", "B", "1999", padded, 0, 7)},
        {"full comment", full, "Title", -1, tag1Block("Title", "A", "B", "1999", full, 0, 7)},
        {"track set", padded, "Title", 3, tag1Block("Title", "A", "B", "1999", "Hello", 3, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, concat({audio, tag1Block("Title", "A", "B", "1999", c.comment, 0, 7)}));
        TTag1Rec tag{};
        ASSERT_EQ(getTag1(path.c_str(), tag), tsOk);
        setText(tag.Title, c.newTitle);
        if (c.newTrack >= 0)
            tag.Track = uint8_t(c.newTrack);
        ASSERT_EQ(setTag1(path.c_str(), tag), tsOk);
        EXPECT_EQ(readBytes(path), concat({audio, c.expected}));
    }
}
