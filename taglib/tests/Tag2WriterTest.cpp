#include "Tag2Writer.h"
#include "LibraryState.h"
#include "Tag1.h"
#include "Tag2Bytes.h"
#include "Tag2Reader.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ormlet;

namespace {

const char* const kIds[kTag2Slots] = {"TRCK", "TENC", "WXXX", "TCOP", "TOPE", "TCOM",
                                      "TCON", "COMM", "TYER", "TALB", "TPE1", "TIT2"};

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

Bytes utf16Frame(const std::string& id, const std::u16string& value) {
    Bytes body = {1, 0xFF, 0xFE};
    for (char16_t c : value)
        body.insert(body.end(), {uint8_t(c), uint8_t(c >> 8)});
    return frame(id, body);
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return st.st_mode;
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
    std::string temp = dir.file("MELVTMP.$$$");
    TTag2Rec tag{};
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

TEST_F(Tag2Write, TagOfAnotherVersionStaysBehindTheNewOne) {
    Bytes v4 = tag23(textFrame("TIT2", "v4"));
    v4[3] = 4;
    const Bytes original = concat({v4, audioBytes(400)});
    writeBytes(path, original);
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(readBytes(path), concat({kEmptyTag2, original}));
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
    EXPECT_FALSE(exists(temp));
}

TEST_F(Tag2Write, RewrittenFileKeepsItsMode) {
    for (mode_t mode : {0444, 0640, 0755}) {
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
}

// The old tag says it is longer than the file: rewriting would lose the audio.
TEST_F(Tag2Write, TagRunningPastTheFileIsLeftAlone) {
    Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(2000)});
    bytes[8] = 0x7F;
    writeBytes(path, bytes);
    EXPECT_EQ(setTag2(path.c_str(), tag), tsBadTag);
    EXPECT_EQ(delTag2(path.c_str()), tsBadTag);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_FALSE(exists(temp));
}

// "/" is the separator: a full path puts the temporary file beside the file, a bare name in
// the current folder, and never anywhere else.
TEST_F(Tag2Write, TemporaryFileLiesInTheFilesFolder) {
    static std::string tempSeen;
    static std::string elsewhere;
    static bool present;
    static bool strayed;
    ScratchDir other;
    tempSeen = temp;
    elsewhere = other.file("MELVTMP.$$$");
    CallbackScope scope([] {
        present = present || exists(tempSeen);
        strayed = strayed || exists(elsewhere);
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
        EXPECT_FALSE(exists(temp));
    }
}

TEST_F(Tag2Write, StaleOrPlantedTemporaryFileIsReplacedNotFollowed) {
    writeBytes(path, audioBytes(500));
    writeBytes(temp, audioBytes(9000, 7));
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_FALSE(exists(temp));

    const std::string victim = dir.file("victim.txt");
    writeBytes(victim, text("precious"));
    ASSERT_EQ(::symlink(victim.c_str(), temp.c_str()), 0);
    ASSERT_EQ(delTag2(path.c_str()), tsOk);
    EXPECT_EQ(readBytes(victim), text("precious"));
    EXPECT_EQ(readBytes(path), audioBytes(500));
    EXPECT_FALSE(exists(temp));
}

TEST_F(Tag2Write, FileNamedLikeTheTemporaryFileIsNotTruncated) {
    const Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(500)});
    writeBytes(temp, bytes);
    EXPECT_EQ(setTag2(temp.c_str(), tag), tsWriteFailed);
    EXPECT_EQ(delTag2(temp.c_str()), tsWriteFailed);
    EXPECT_EQ(readBytes(temp), bytes);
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
    EXPECT_FALSE(exists(dir.file("real/MELVTMP.$$$")));
    EXPECT_FALSE(exists(dir.file("links/MELVTMP.$$$")));
    ASSERT_EQ(delTag2(link.c_str()), tsOk);
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    EXPECT_EQ(readBytes(real), audioBytes(600));
}

TEST_F(Tag2Write, FailureToCreateTheTemporaryFileLeavesTheFile) {
    const Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(500)});
    writeBytes(path, bytes);
    ASSERT_EQ(::mkdir(temp.c_str(), 0755), 0);
    writeBytes(temp + "/inside", text("x"));
    EXPECT_EQ(setTag2(path.c_str(), tag), tsWriteFailed);
    EXPECT_EQ(delTag2(path.c_str()), tsWriteFailed);
    EXPECT_EQ(readBytes(path), bytes);
}

// The file is replaced only by a finished copy: when the replacement fails, the file is whole.
TEST_F(Tag2Write, FailureToReplaceLeavesTheFileAndNoTemporaryFile) {
    static std::string tempToRemove;
    tempToRemove = temp;
    CallbackScope scope([] { ::unlink(tempToRemove.c_str()); });
    const Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(5000)});
    writeBytes(path, bytes);
    EXPECT_EQ(setTag2(path.c_str(), tag), tsWriteFailed);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(delTag2(path.c_str()), tsWriteFailed);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_FALSE(exists(temp));
}

TEST_F(Tag2Write, FailedWriteLeavesTheFileAndNoTemporaryFile) {
    const Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(300000)});
    writeBytes(path, bytes);
    // A file size limit makes writes fail as a full disk would.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const TTagStatus set = setTag2(path.c_str(), tag);
    const TTagStatus del = delTag2(path.c_str());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(set, tsWriteFailed);
    EXPECT_EQ(del, tsWriteFailed);
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_FALSE(exists(temp));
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
    const Bytes wideTitle = utf16Frame("TIT2", u"日本 x");
    const Bytes lastComment = frame("COMM", concat({{0}, text("eng"), {0}, text("c2")}));
    const Bytes oldTag =
        tag23(concat({textFrame("TIT2", "dup"), picture, userText,
                      frame("COMM", concat({{0}, text("eng"), {0}, text("c1")})), bookkeeping,
                      lyrics, wideTitle, lastComment, textFrame("TALB", "Album")}),
              300);
    const Bytes rest = audioBytes(3000);
    writeBytes(path, concat({oldTag, rest}));

    ASSERT_EQ(getTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(slotText(tag, kTitle), "?? x");
    EXPECT_EQ(slotText(tag, kComment), "c2");
    setSlot(tag, kAlbum, "New album");
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);

    Bytes expected = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    for (int slot = 0; slot < kTag2Slots; ++slot) {
        if (slot == kTitle)
            expected = concat({expected, wideTitle});
        else if (slot == kComment)
            expected = concat({expected, lastComment});
        else if (slot == kAlbum)
            expected = concat({expected, textFrame("TALB", "New album")});
        else
            expected =
                concat({expected, slot == kUrl ? frame("WXXX", {0, 0}) : frame(kIds[slot], {0})});
    }
    expected = concat({expected, picture, userText, bookkeeping, lyrics, Bytes(4, 0)});
    const size_t size = expected.size() - 10;
    ASSERT_GT(size, 16384u);
    expected[6] = uint8_t(size >> 21 & 0x7F);
    expected[7] = uint8_t(size >> 14 & 0x7F);
    expected[8] = uint8_t(size >> 7 & 0x7F);
    expected[9] = uint8_t(size & 0x7F);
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

    // An edited title replaces the wide frame with the program's own.
    setSlot(read, kTitle, "Plain");
    ASSERT_EQ(setTag2(path.c_str(), read), tsOk);
    TTag2Rec again{};
    ASSERT_EQ(getTag2(path.c_str(), again), tsOk);
    EXPECT_EQ(slotText(again, kTitle), "Plain");
    const Bytes now = readBytes(path);
    EXPECT_EQ(std::search(now.begin(), now.end(), wideTitle.begin(), wideTitle.end()), now.end());
}

TEST_F(Tag2Write, FramesAfterOneRunningPastTheTagAreDropped) {
    const Bytes kept = frame("TXXX", concat({{0}, text("A"), {0}, text("1")}));
    Bytes broken = frame("PRIV", text("data"));
    broken[4] = 0x7F;
    const Bytes rest = audioBytes(500);
    writeBytes(path, concat({tag23(concat({kept, broken, frame("TXXX", {0, 'B', 0})})), rest}));
    ASSERT_EQ(setTag2(path.c_str(), tag), tsOk);
    EXPECT_EQ(readBytes(path), concat({expectedTag({}, kept), rest}));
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
