/*
 * Tests reading an ID3v2.3 tag into the twelve-slot record. Each fixture test writes a file of tag
 * bytes followed by audio bytes into a scratch folder, calls getTag2 and checks the returned
 * status and the text of each slot. The tests cover which frames fill which slot, how the text
 * encodings are decoded to CP1250, genre groups, and how the comment and URL frames are chosen.
 * They also cover header flags and how a damaged frame or header either ends the walk or makes the
 * whole tag bad. The last test calls readId3v2Header on its own and checks the version and total
 * length it reports.
 */
#include "Tag2Reader.h"
#include "Tag2Bytes.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ormlet;

namespace {

// Big-endian UTF-16, high byte first, with an optional FE FF byte order mark. For example, u"Ž"
// (U+017D) gives 01 7D. A character outside the basic plane arrives as two char16_t units and so
// gives four bytes.
Bytes utf16be(const std::u16string& value, bool bom) {
    Bytes bytes;
    if (bom)
        bytes = {0xFE, 0xFF};
    for (char16_t c : value)
        bytes.insert(bytes.end(), {uint8_t(c >> 8), uint8_t(c)});
    return bytes;
}

// The record persists across read() calls within one test, and each call overwrites the file
// first. Tests can therefore preset slot lengths to see which reads clear a slot and which leave
// it alone.
class Tag2Read : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir.file("song.mp3");
    TTag2Rec tag{};

    TTagStatus read(const Bytes& fileBytes) {
        writeBytes(path, fileBytes);
        return getTag2(path.c_str(), tag);
    }
    // Wraps the frames with tag23 and the given padding, then adds 200 bytes of audio so the file
    // is long enough to be examined.
    TTagStatus readTag(const Bytes& frames, size_t padding = 0) {
        return read(concat({tag23(frames, padding), audioBytes(200)}));
    }
};

} // namespace

// The tag the writer makes of an empty record reads back as twelve empty slots.
TEST_F(Tag2Read, TheWritersEmptyTagReadsAsTwelveEmptySlots) {
    // A length of 9 in every slot proves that the read empties each slot rather than only filling
    // the ones it finds.
    for (auto& slot : tag.Slots)
        slot.Len = 9;
    ASSERT_EQ(read(concat({kEmptyTag2, audioBytes(200)})), tsOk);
    for (const auto& slot : tag.Slots)
        EXPECT_EQ(slot.Len, 0);
}

TEST_F(Tag2Read, ReadsTheTwelveFramesAndStepsOverOthers) {
    const Bytes frames = concat(
        {textFrame("TIT2", "Title"),
         frame("APIC", concat({{0}, text("image/png"), {0, 3, 0}, Bytes(300, 0xAB)})),
         textFrame("TPE1", "Artist"), frame("TXXX", concat({{0}, text("KEY"), {0}, text("v")})),
         textFrame("TALB", "Album"), textFrame("TYER", "1999"), textFrame("TRCK", "3/12"),
         textFrame("TENC", "Enc"), textFrame("TCOP", "(c)"), textFrame("TOPE", "Orig"),
         textFrame("TCOM", "Comp"), textFrame("TCON", "Rock"),
         frame("WXXX", concat({{0, 0}, text("http://x.sk")})),
         frame("COMM", concat({{0}, text("eng"), {0}, text("Nice")}))});
    ASSERT_EQ(readTag(frames, 100), tsOk);
    // The expected texts are in slot order (the order of kEmptyTag2), not the order the frames
    // have in the file. APIC and TXXX take no slot and must only be stepped over.
    const char* expected[] = {"3/12", "Enc",  "http://x.sk", "(c)",   "Orig",   "Comp",
                              "Rock", "Nice", "1999",        "Album", "Artist", "Title"};
    for (int slot = 0; slot < kTag2Slots; ++slot)
        EXPECT_EQ(slotText(tag, slot), expected[slot]) << slot;
}

TEST_F(Tag2Read, EmptiesSlotsTheTagDoesNotHold) {
    for (auto& slot : tag.Slots)
        slot.Len = 7;
    // TagSize is preset and checked afterwards: reading fills slots but leaves TagSize as it was.
    tag.TagSize = 1234;
    ASSERT_EQ(readTag(textFrame("TIT2", "Only")), tsOk);
    for (int slot = 0; slot < kTag2Slots; ++slot)
        EXPECT_EQ(slotText(tag, slot), slot == kTitle ? "Only" : "") << slot;
    EXPECT_EQ(int32_t(tag.TagSize), 1234);
}

// A tag of another ID3v2 version is there, but cannot be read: damaged, not absent, so that
// no writer puts a tag in front of it.
TEST_F(Tag2Read, OtherVersionsAreBadTags) {
    for (uint8_t version : {2, 4, 5, 0xFF}) {
        SCOPED_TRACE(version);
        for (auto& slot : tag.Slots)
            slot.Len = 3;
        Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(100)});
        // Byte 3 of the header is the major version. Any value other than 3 gives tsBadTag, and
        // every slot is emptied.
        bytes[3] = version;
        EXPECT_EQ(read(bytes), tsBadTag);
        for (int slot = 0; slot < kTag2Slots; ++slot)
            EXPECT_EQ(tag.Slots[slot].Len, 0);
    }
}

TEST_F(Tag2Read, ShortFilesAndFilesWithoutATag) {
    tag.Slots[kTitle].Len = 3;
    // 49 bytes is too short to examine, while 50 bytes without "ID3" is simply untagged. Neither
    // result touches the record, so the title's preset length of 3 survives. A bad tag, by
    // contrast, clears the slots.
    EXPECT_EQ(read(audioBytes(49)), tsTooShort);
    EXPECT_EQ(read(concat({text("ID"), audioBytes(100)})), tsNoTag);
    EXPECT_EQ(read(audioBytes(50)), tsNoTag);
    EXPECT_EQ(tag.Slots[kTitle].Len, 3);
}

TEST_F(Tag2Read, FrameEdges) {
    // Last frame ending exactly at the tag's end, a frame of body size 0, a 300-character text.
    ASSERT_EQ(readTag(concat({frame("TALB", {}), textFrame("TPE1", std::string(300, 'a')),
                              textFrame("TIT2", "End")})),
              tsOk);
    EXPECT_EQ(slotText(tag, kAlbum), "");
    // A 300-character text is cut to 255, the most a slot's Len can hold.
    EXPECT_EQ(slotText(tag, kArtist), std::string(255, 'a'));
    EXPECT_EQ(slotText(tag, kTitle), "End");
}

TEST_F(Tag2Read, GenreGroups) {
    struct Case {
        std::string stored;
        std::string expected;
    } cases[] = {
        {"Rock", "Rock"},   {"(17)Rock & Roll", "Rock & Roll"},
        {"(17)", "Rock"},                               // a number alone names its genre
        {"(12)", "In\xFD"},                             // in CP1250
        {"(126)", ""},                                  // outside the table: the group is dropped
        {"(RX)", ""},       {"(unclosed", "(unclosed"}, // taken whole, and the walk goes on
        {"()x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A frame after TCON shows that parsing the genre groups leaves the frame walk intact.
        ASSERT_EQ(readTag(concat({textFrame("TCON", c.stored), textFrame("TIT2", "after")})), tsOk);
        EXPECT_EQ(slotText(tag, kGenre), c.expected);
        EXPECT_EQ(slotText(tag, kTitle), "after");
    }
}

TEST_F(Tag2Read, TextEncodingsAreDecodedToCp1250) {
    const std::u16string slovak = u"Žluťoučký kôň";
    // Encoding byte 0 is taken as CP1250 bytes, 1 as UTF-16 with a byte order mark, 2 as UTF-16
    // big-endian and 3 as UTF-8. A character CP1250 lacks becomes '?', and a surrogate pair gives
    // a single '?'.
    const std::string cp1250 = "\x8Elu\x9Dou\xE8k\xFD k\xF4\xF2";
    struct Case {
        const char* name;
        Bytes body;
        std::string expected;
    } cases[] = {
        {"CP1250 bytes", concat({{0}, text(cp1250)}), cp1250},
        {"UTF-16 LE with BOM", concat({{1}, utf16le(slovak)}), cp1250},
        {"UTF-16 BE with BOM", concat({{1}, utf16be(slovak, true)}), cp1250},
        {"UTF-16 BE", concat({{2}, utf16be(slovak, false)}), cp1250},
        {"UTF-8", concat({{3}, text("\xC5\xBDlu\xC5\xA5o")}), "\x8Elu\x9Do"},
        {"not in CP1250", concat({{1}, utf16le(u"日本 x")}), "?? x"},
        {"pair", concat({{1}, utf16le(u"a\U0001F600b")}), "a?b"},
        {"ends at NUL", concat({{0}, text("abc"), {0}, text("def")}), "abc"},
        {"UTF-16 ends at NUL", concat({{1}, utf16le(u"ab"), {0, 0}, utf16le(u"cd", false)}), "ab"},
        {"UTF-16 without BOM", concat({{1}, utf16le(u"žab", false)}),
         "\x9E"
         "ab"},
        {"unknown encoding", concat({{7}, text("ab\xE8")}), "ab\xE8"},
        {"bad UTF-8", concat({{3}, {'a', 0xC3, 'b', 0xFF}}), "a?b?"},
        // A NUL ends the text however it is encoded; other over-long forms, surrogates and
        // numbers beyond Unicode are no characters.
        {"UTF-8 over-long NUL", concat({{3}, {'a', 0xE0, 0x80, 0x80, 'b'}}), "a"},
        {"UTF-8 two-byte NUL", concat({{3}, {'a', 0xC0, 0x80, 'b'}}), "a"},
        {"UTF-8 over-long A", concat({{3}, {'a', 0xE0, 0x81, 0x81, 0xC1, 0x81, 'b'}}), "a??b"},
        {"UTF-8 surrogate", concat({{3}, {'a', 0xED, 0xA0, 0x80, 'b'}}), "a?b"},
        {"UTF-8 beyond Unicode", concat({{3}, {'a', 0xF4, 0x90, 0x80, 0x80, 'b'}}), "a?b"},
        {"UTF-8 cut short", concat({{3}, {'a', 0xE2, 0x82}}), "a?"},
        {"UTF-16 BE ends at NUL",
         concat({{2}, utf16be(u"ab", false), {0, 0}, utf16be(u"c", false)}), "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(readTag(frame("TIT2", c.body)), tsOk);
        EXPECT_EQ(slotText(tag, kTitle), c.expected);
    }
}

TEST_F(Tag2Read, CommentSlotTakesTheLastCommentWithoutDescription) {
    // The second and fourth frames are UTF-16. Only the second and the first have an empty
    // description, and the later of those two wins, so the slot reads "druh\xFD". The frames
    // described "iTunNORM" and "desc" are passed over.
    const Bytes frames = concat(
        {frame("COMM", concat({{0}, text("eng"), {0}, text("first")})),
         frame("COMM", concat({{1}, text("eng"), utf16le(u""), {0, 0}, utf16le(u"druhý")})),
         frame("COMM", concat({{0}, text("eng"), text("iTunNORM"), {0}, text("0000")})),
         frame("COMM", concat({{1}, text("eng"), utf16le(u"desc"), {0, 0}, utf16le(u"x")}))});
    ASSERT_EQ(readTag(frames), tsOk);
    EXPECT_EQ(slotText(tag, kComment), "druh\xFD");
}

TEST_F(Tag2Read, UrlAndCommentOf255CharactersReadWhole) {
    const std::string url(255, 'u');
    const std::string comment(255, 'c');
    ASSERT_EQ(readTag(concat({frame("WXXX", concat({{0, 0}, text(url)})),
                              frame("COMM", concat({{0, 0, 0, 0, 0}, text(comment)}))})),
              tsOk);
    EXPECT_EQ(slotText(tag, kUrl), url);
    EXPECT_EQ(slotText(tag, kComment), comment);
}

TEST_F(Tag2Read, UrlFollowsItsDescription) {
    // The description is skipped in its own encoding, up to a two-byte NUL for UTF-16. The URL
    // after it is still read as single bytes.
    ASSERT_EQ(readTag(frame("WXXX", concat({{1}, utf16le(u"home"), {0, 0}, text("http://a")}))),
              tsOk);
    EXPECT_EQ(slotText(tag, kUrl), "http://a");
    ASSERT_EQ(readTag(frame("WXXX", concat({{0}, text("home"), {0}, text("http://b")}))), tsOk);
    EXPECT_EQ(slotText(tag, kUrl), "http://b");
}

TEST_F(Tag2Read, ExtendedHeaderIsSkippedAndUnsynchronisationUndone) {
    // Flag 0x40: a four-byte size field of 6, followed by six more bytes, all of which are
    // skipped.
    const Bytes extended = {0, 0, 0, 6, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(read(concat(
                  {tag23(concat({extended, textFrame("TIT2", "Ext")}), 0, 0x40), audioBytes(100)})),
              tsOk);
    EXPECT_EQ(slotText(tag, kTitle), "Ext");

    // TIT2 "a\xFF\xE0b" stored with a 0x00 after the 0xFF.
    Bytes frames = concat({frame("TIT2", {0, 'a', 0xFF, 0xE0, 'b'}), textFrame("TPE1", "P")});
    Bytes stored;
    // Builds the unsynchronised form by inserting 0x00 after each 0xFF. With flag 0x80 the reader
    // removes it again, so the title comes back with its 0xFF 0xE0.
    for (uint8_t b : frames) {
        stored.push_back(b);
        if (b == 0xFF)
            stored.push_back(0);
    }
    ASSERT_EQ(read(concat({tag23(stored, 0, 0x80), audioBytes(100)})), tsOk);
    EXPECT_EQ(slotText(tag, kTitle), "a\xFF\xE0"
                                     "b");
    EXPECT_EQ(slotText(tag, kArtist), "P");
}

TEST_F(Tag2Read, TagLongerThanTheWorkBufferIsReadWhole) {
    // The picture and the padding together make a tag of over 25000 bytes. The TIT2 frame after
    // the picture must still reach its slot.
    const Bytes picture = frame("APIC", Bytes(20000, 0x55));
    ASSERT_EQ(
        readTag(concat({textFrame("TALB", "Before"), picture, textFrame("TIT2", "After")}), 5000),
        tsOk);
    EXPECT_EQ(slotText(tag, kAlbum), "Before");
    EXPECT_EQ(slotText(tag, kTitle), "After");
}

TEST_F(Tag2Read, FrameRunningPastTheTagEndsTheWalk) {
    Bytes bad = frame("TPE1", text("xxxx"));
    // Bytes 4 to 7 hold the frame size, big-endian. Every size tried overruns the tag: the walk
    // stops at that frame, the title already read stays, and the status is still tsOk.
    for (uint32_t size : {0x00000100u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        SCOPED_TRACE(size);
        bad[4] = uint8_t(size >> 24);
        bad[5] = uint8_t(size >> 16);
        bad[6] = uint8_t(size >> 8);
        bad[7] = uint8_t(size);
        ASSERT_EQ(readTag(concat({textFrame("TIT2", "Read"), bad, textFrame("TALB", "Lost")})),
                  tsOk);
        EXPECT_EQ(slotText(tag, kTitle), "Read");
        EXPECT_EQ(slotText(tag, kArtist), "");
        EXPECT_EQ(slotText(tag, kAlbum), "");
    }
    // A frame header cut by the tag's end.
    ASSERT_EQ(readTag(concat({textFrame("TIT2", "Read"), text("TAL")})), tsOk);
    EXPECT_EQ(slotText(tag, kTitle), "Read");
}

TEST_F(Tag2Read, TagRunningPastTheFileIsBadNotUnreadable) {
    for (auto& slot : tag.Slots)
        slot.Len = 5;
    Bytes bytes = concat({tag23(textFrame("TIT2", "x")), audioBytes(100)});
    // The largest size the header can hold.
    bytes[6] = bytes[7] = bytes[8] = bytes[9] = 0x7F;
    EXPECT_EQ(read(bytes), tsBadTag);
    for (int slot = 0; slot < kTag2Slots; ++slot)
        EXPECT_EQ(tag.Slots[slot].Len, 0);
}

TEST(Tag2Header, AnyVersionBySynchsafeSize) {
    const uint8_t v3[] = {'I', 'D', '3', 3, 0, 0, 0x01, 0x02, 0x03, 0x04};
    // Synchsafe: seven bits from each byte, so 2097152 + 32768 + 384 + 4 = 2130308. The reported
    // length adds the ten header bytes.
    const uint64_t size = (1u << 21) | (2u << 14) | (3u << 7) | 4u;
    auto header = readId3v2Header(v3);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->version, 3);
    EXPECT_EQ(header->length, size + 10);
    // A version 4 footer counts; the footer flag means nothing in version 3.
    const uint8_t v4[] = {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 1};
    header = readId3v2Header(v4);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->version, 4);
    EXPECT_EQ(header->length, 21u);
    const uint8_t v3Flags[] = {'I', 'D', '3', 3, 0, 0xF0, 0, 0, 0, 1};
    EXPECT_EQ(readId3v2Header(v3Flags)->length, 11u);
    // "ID4" does not start a header, so no header is returned.
    const uint8_t none[] = {'I', 'D', '4', 3, 0, 0, 0, 0, 0, 1};
    EXPECT_FALSE(readId3v2Header(none));
}
