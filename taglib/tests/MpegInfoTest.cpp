#include "MpegInfo.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace ormlet;

namespace {

struct Header {
    unsigned version = 3; // bits: 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5, 1 reserved
    unsigned layer = 1;   // bits: 1 Layer III, 2 Layer II, 3 Layer I, 0 reserved
    unsigned protection = 1;
    unsigned bitrate = 9; // 128 kbit/s for MPEG-1 Layer III
    unsigned sampleRate = 0;
    unsigned padding = 0;
    unsigned mode = 0;
    unsigned copyright = 0;
    unsigned original = 0;

    Bytes bytes() const {
        const uint32_t w = 0xFFE00000u | version << 19 | layer << 17 | protection << 16 |
                           bitrate << 12 | sampleRate << 10 | padding << 9 | mode << 6 |
                           copyright << 3 | original << 2;
        return {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w)};
    }
};

// A file of the given size: audio-like bytes with headers placed at offsets.
Bytes fileWith(size_t size, std::initializer_list<std::pair<size_t, Header>> headers) {
    Bytes bytes = audioBytes(size);
    for (const auto& [at, header] : headers) {
        const Bytes h = header.bytes();
        std::copy(h.begin(), h.end(), bytes.begin() + long(at));
    }
    return bytes;
}

class ExtInf : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir.file("song.mp3");
    TExtInfRec info{};

    TTagStatus read(const Bytes& bytes) {
        writeBytes(path, bytes);
        return getExtInf(path.c_str(), info);
    }
};

} // namespace

TEST_F(ExtInf, DecodesAHeaderAtTheStartOfAShortFile) {
    Header h;
    h.mode = 1;
    h.padding = 1;
    h.copyright = 1;
    h.original = 1;
    ASSERT_EQ(read(fileWith(50, {{0, h}})), tsOk);
    EXPECT_EQ(int32_t(info.FileLength), 50);
    EXPECT_EQ(info.MpegVersion, 1);
    EXPECT_EQ(info.Layer, 3);
    EXPECT_EQ(int32_t(info.SampleRate), 44100);
    EXPECT_EQ(int32_t(info.Bitrate), 128);
    EXPECT_EQ(info.JointStereo, 1);
    EXPECT_EQ(info.NoCrc, 1);
    EXPECT_EQ(info.PaddingFlag, 1);
    EXPECT_EQ(info.Copyrighted, 1);
    EXPECT_EQ(info.OriginalFlag, 1);
    EXPECT_EQ(int32_t(info.Duration), 0);
}

TEST_F(ExtInf, VersionsLayersAndTables) {
    struct Case {
        unsigned version, layer, bitrate, sampleRate;
        int mpeg, layerNumber, kbps, hz;
    } cases[] = {
        {3, 3, 14, 1, 1, 1, 448, 48000}, {3, 2, 1, 2, 1, 2, 32, 32000},
        {3, 1, 14, 0, 1, 3, 320, 44100}, {2, 3, 9, 0, 2, 1, 144, 22050},
        {2, 1, 1, 1, 2, 3, 8, 24000},    {0, 2, 14, 2, 3, 2, 160, 8000},
        {0, 1, 8, 3, 3, 3, 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mpeg << "/" << c.layerNumber);
        Header h;
        h.version = c.version;
        h.layer = c.layer;
        h.bitrate = c.bitrate;
        h.sampleRate = c.sampleRate;
        h.mode = 2;
        h.protection = 0;
        ASSERT_EQ(read(fileWith(1000, {{2, h}})), tsOk);
        EXPECT_EQ(info.MpegVersion, c.mpeg);
        EXPECT_EQ(info.Layer, c.layerNumber);
        EXPECT_EQ(int32_t(info.Bitrate), c.kbps);
        EXPECT_EQ(int32_t(info.SampleRate), c.hz);
        EXPECT_EQ(info.JointStereo, 0);
        EXPECT_EQ(info.NoCrc, 0);
    }
}

TEST_F(ExtInf, DurationOverTheWholeFile) {
    writeBytes(path, Header().bytes());
    ASSERT_EQ(::truncate(path.c_str(), 4000000), 0);
    ASSERT_EQ(getExtInf(path.c_str(), info), tsOk);
    EXPECT_EQ(int32_t(info.FileLength), 4000000);
    EXPECT_EQ(int32_t(info.Duration), 250);

    // The largest 32-bit length at the lowest bit rate: no overflow on the way.
    Header low;
    low.version = 2;
    low.bitrate = 1;
    writeBytes(path, low.bytes());
    ASSERT_EQ(::truncate(path.c_str(), 2147483647), 0);
    ASSERT_EQ(getExtInf(path.c_str(), info), tsOk);
    EXPECT_EQ(int32_t(info.Bitrate), 8);
    EXPECT_EQ(int32_t(info.Duration), 2147483);
}

TEST_F(ExtInf, SearchEndsPastATenthOfTheFile) {
    ASSERT_EQ(read(fileWith(20000, {{6, Header()}})), tsTooShort);
    EXPECT_EQ(int32_t(info.FileLength), 20000);
    ASSERT_EQ(read(fileWith(30000, {{6, Header()}})), tsOk);
    EXPECT_EQ(int32_t(info.Bitrate), 128);
    ASSERT_EQ(read(audioBytes(100000)), tsTooShort);
}

// The audio begins after an ID3v2 tag of any version: nothing inside the tag is taken for a
// frame header (the byte order mark FF FE of a UTF-16 text looks like one), and the search's
// tenth of the file counts from the tag's end.
TEST_F(ExtInf, SkipsAnId3v2TagAtTheStart) {
    const Bytes wideTitle = frame("TIT2", concat({{1}, utf16le(u"Pieseň")}));
    const Bytes picture = frame("APIC", Bytes(30000, 0x41));
    Header h;
    h.bitrate = 5; // 64 kbit/s
    struct Case {
        const char* name;
        Bytes tag;
        size_t at; // where the header lies after the tag
    } cases[] = {
        {"UTF-16 title", tag23(wideTitle), 0},
        {"UTF-16 title, header a little later", tag23(wideTitle, 100), 3},
        {"picture longer than a tenth", tag23(concat({wideTitle, picture})), 2500},
        {"version 4 with a footer",
         [&] {
             Bytes t = tag23(concat({wideTitle, picture}), 0, 0x10);
             t[3] = 4;
             Bytes footer(t.begin(), t.begin() + 10);
             std::copy_n("3DI", 3, footer.begin());
             return concat({t, footer});
         }(),
         0},
        {"version 2",
         [&] {
             Bytes t = tag23(concat({frame("TT2", concat({{1}, utf16le(u"x")}))}));
             t[3] = 2;
             return t;
         }(),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = concat({c.tag, fileWith(60000, {{c.at, h}})});
        ASSERT_EQ(read(file), tsOk);
        EXPECT_EQ(int32_t(info.FileLength), int32_t(file.size()));
        EXPECT_EQ(info.MpegVersion, 1);
        EXPECT_EQ(info.Layer, 3);
        EXPECT_EQ(int32_t(info.Bitrate), 64);
        EXPECT_EQ(int32_t(info.SampleRate), 44100);
    }
    // The tenth is counted from the tag's end: a header beyond it is not found.
    ASSERT_EQ(read(concat({tag23(picture), fileWith(60000, {{12000, h}})})), tsTooShort);
}

// A rejected candidate makes every block give its next candidate; each block counts its own.
TEST_F(ExtInf, RejectedCandidatesAreSkippedBlockByBlock) {
    Header unusable[4];
    unusable[0].bitrate = 0;  // free format
    unusable[1].bitrate = 15; // forbidden
    unusable[2].version = 1;  // reserved version: no table entry
    unusable[3].layer = 0;    // reserved layer: no table entry
    Header first;
    first.bitrate = 5;
    Header second;
    second.bitrate = 9;
    for (const Header& bad : unusable) {
        SCOPED_TRACE(bad.bytes()[1]);
        ASSERT_EQ(read(fileWith(60000, {{0, bad}, {2100, first}, {3000, second}})), tsOk);
        EXPECT_EQ(int32_t(info.Bitrate), 128);
        EXPECT_EQ(info.MpegVersion, 1);
        EXPECT_EQ(info.Layer, 3);
    }
    // A second rejection moves on to third candidates; none is left before a tenth.
    Header bad;
    bad.bitrate = 0;
    ASSERT_EQ(read(fileWith(60000, {{0, bad}, {2100, bad}, {3000, bad}})), tsTooShort);
}

TEST_F(ExtInf, MissingAndShortFiles) {
    info.FileLength = 77;
    EXPECT_EQ(getExtInf(dir.file("missing.mp3").c_str(), info), tsOpenFailed);
    EXPECT_EQ(int32_t(info.FileLength), 77);
    EXPECT_EQ(read(fileWith(49, {{0, Header()}})), tsTooShort);
    EXPECT_EQ(int32_t(info.FileLength), 49);
}

TEST(FrameSync, CountsCandidatesWithinTheData) {
    const Bytes data = {0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xFF, 0xF0, 0x02, 0xFF, 0xE1};
    EXPECT_EQ(findFrameSync(data.data(), data.size(), 0), 0xFFE00001u);
    EXPECT_EQ(findFrameSync(data.data(), data.size(), 1), 0xFFFFF002u);
    EXPECT_EQ(findFrameSync(data.data(), data.size(), 2), 0xFFF002FFu);
    // The last candidate starts too close to the end to hold four bytes.
    EXPECT_EQ(findFrameSync(data.data(), data.size(), 3), 0u);
    EXPECT_EQ(findFrameSync(data.data(), 3, 0), 0u);
}

// A variable bit rate file's first frame carries its frame count (Xing or Info after the side
// information, or VBRI after 32 bytes): the length follows from it, not from that one frame's
// bit rate, and the bit rate is the average over the audio bytes.
TEST_F(ExtInf, VariableBitRateHeadersGiveTheRealLengthAndAverageBitRate) {
    auto be32 = [](uint32_t v) {
        return Bytes{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    };
    Header low; // MPEG-1 Layer III, 32 kbit/s, 44100 Hz, stereo
    low.bitrate = 1;
    Header mono2 = low; // MPEG-2 Layer III, mono, 22050 Hz
    mono2.version = 2;
    mono2.mode = 3;
    struct Case {
        const char* name;
        Header header;
        size_t at; // where the VBR header stands after the frame header
        Bytes header2;
        int duration; // -1: the estimate from the file's length
        int bitrate;
    };
    // 7620 frames of 1152 samples at 44100 Hz: 199.05 s; 3,200,000 bytes over them: 128.6.
    const std::vector<Case> cases = {
        {"Xing, frames and bytes", low, 32,
         concat({text("Xing"), be32(3), be32(7620), be32(3200000)}), 199, 129},
        // Without a byte count the average runs over the 60000 bytes from the frame on: 2.4.
        {"Info, frames only", low, 32, concat({text("Info"), be32(1), be32(7620)}), 199, 2},
        {"VBRI", low, 32, concat({text("VBRI"), {0, 1, 0, 0, 0, 50}, be32(3200000), be32(7620)}),
         199, 129},
        {"Xing without a frame count", low, 32, concat({text("Xing"), be32(2), be32(3200000)}), -1,
         32},
        {"MPEG-2 mono: 576 samples at 22050 Hz", mono2, 9,
         concat({text("Xing"), be32(1), be32(7620)}), 199, 2},
    };
    const size_t tagSize = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = concat(
            {tag23(textFrame("TIT2", "x"), tagSize - 10 - 12), fileWith(60000, {{0, c.header}})});
        std::copy(c.header2.begin(), c.header2.end(), file.begin() + long(tagSize + 4 + c.at));
        ASSERT_EQ(read(file), tsOk);
        const int partDuration = int(file.size() * 8 / (32 * 1000));
        EXPECT_EQ(int32_t(info.Duration), c.duration < 0 ? partDuration : c.duration);
        EXPECT_EQ(int32_t(info.Bitrate), c.bitrate);
    }
}
