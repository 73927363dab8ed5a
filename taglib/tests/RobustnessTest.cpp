// Random and damaged tags and frame headers through the readers and writers: no crash, no
// hang, no access outside a buffer (run under the sanitizers), and the writers' promises hold.
#include "MpegInfo.h"
#include "Tag2Reader.h"
#include "Tag2Writer.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace ormlet;

namespace {

// The entry of four zero bytes keeps its length, because tag() builds each ID with
// std::string(ptr, 4), which does not stop at a NUL; it sits beside the unknown "ZZZZ" and the
// known IDs.
const char* const kFrameIds[] = {"TRCK", "TENC", "WXXX", "TCOP", "TOPE",     "TCOM",
                                 "TCON", "COMM", "TYER", "TALB", "TPE1",     "TIT2",
                                 "APIC", "TXXX", "USLT", "PRIV", "\0\0\0\0", "ZZZZ"};

// Every method draws from the one engine, so a seed together with the order of calls fixes every
// tag and audio block a test gets.
class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    // below(0) returns 0 instead of taking a modulo by zero, so a size that may be zero can be
    // passed, as in below(t.size()).
    size_t below(size_t n) { return n == 0 ? 0 : random_() % n; }
    // chance(30) is true when below(100) gives 0 to 29, which is 30 of the 100 values.
    bool chance(unsigned percent) { return below(100) < percent; }
    uint8_t byte() { return uint8_t(random_()); }

    Bytes randomBytes(size_t n) {
        Bytes bytes(n);
        for (auto& b : bytes)
            b = byte();
        return bytes;
    }

    Bytes body() {
        // Four times in five the encoding byte is 0 to 3; otherwise it is any byte, so encodings
        // out of that range occur too.
        const Bytes encoding = {uint8_t(chance(80) ? below(4) : byte())};
        const Bytes language = chance(30) ? text("eng") : Bytes{};
        const Bytes byteOrder = chance(40) ? Bytes{0xFF, 0xFE} : Bytes{};
        const Bytes rest = chance(50) ? text(std::string(below(300), char('a' + below(26))))
                                      : randomBytes(below(80));
        const Bytes group = chance(30) ? Bytes{'(', uint8_t('0' + below(10)), ')'} : Bytes{};
        return concat({encoding, language, byteOrder, rest, group});
    }

    Bytes tag() {
        Bytes frames;
        for (size_t n = below(8); n > 0; --n) {
            // Up to seven frames, each with an ID drawn from kFrameIds.
            Bytes f = frame(std::string(kFrameIds[below(std::size(kFrameIds))], 4), body());
            // In an ID3v2.3 frame header, bytes 4 to 7 are the frame's size.
            if (chance(10)) // a size that lies
                for (int i = 4; i < 8; ++i)
                    f[size_t(i)] = byte();
            frames.insert(frames.end(), f.begin(), f.end());
        }
        Bytes t = tag23(frames, below(3) == 0 ? below(500) : 0, chance(20) ? byte() : 0);
        // Half the tags get up to five bytes overwritten anywhere, header included.
        for (size_t n = chance(50) ? below(6) : 0; n > 0; --n)
            t[below(t.size())] = byte();
        if (chance(10)) // header size bytes with their top bits set, or huge
            for (int i = 6; i < 10; ++i)
                t[size_t(i)] = byte();
        return t;
    }

    // Audio with scattered frame headers, some of them unusable.
    Bytes audio(size_t n) {
        Bytes bytes = audioBytes(n, uint32_t(random_()));
        // The n >= 4 guard keeps n - 3 at least 1, and at is at most n - 4, so at + 2 stays
        // inside: with n = 4, at is 0 and bytes 0 to 2 are written.
        for (size_t k = chance(70) ? below(40) : 0; k > 0 && n >= 4; --k) {
            const size_t at = below(n - 3);
            bytes[at] = 0xFF;
            // 0xFF followed by 0xE0 | below(32) sets the 11 sync bits and leaves the next five
            // bits random.
            bytes[at + 1] = uint8_t(0xE0 | below(32));
            bytes[at + 2] = byte();
        }
        return bytes;
    }

    TTag2Rec record() {
        TTag2Rec tag{};
        for (auto& slot : tag.Slots) {
            slot.Len = uint8_t(chance(30) ? 0 : below(256));
            for (size_t i = 0; i < slot.Len; ++i)
                slot.Chars[i] = uint8_t('a' + below(26));
        }
        return tag;
    }

private:
    std::mt19937 random_;
};

// Only the first Len bytes of each slot are compared; bytes past the length may differ.
bool sameSlots(const TTag2Rec& a, const TTag2Rec& b) {
    for (int i = 0; i < kTag2Slots; ++i)
        if (a.Slots[i].Len != b.Slots[i].Len ||
            std::memcmp(a.Slots[i].Chars, b.Slots[i].Chars, a.Slots[i].Len) != 0)
            return false;
    return true;
}

} // namespace

TEST(Robustness, RandomAndDamagedTags) {
    ScratchDir dir;
    const std::string path = dir.file("fuzz.mp3");
    // A fixed seed makes a failing round repeatable, and SCOPED_TRACE names that round.
    Generator gen(20261214);
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE(round);
        const Bytes original = concat({gen.chance(85) ? gen.tag() : Bytes{},
                                       gen.audio(gen.chance(10) ? 25000 : gen.below(3000))});
        writeBytes(path, original);

        TTag2Rec read{};
        const TTagStatus status = getTag2(path.c_str(), read);
        ASSERT_TRUE(status == tsOk || status == tsNoTag || status == tsBadTag ||
                    status == tsTooShort);
        TExtInfRec info{};
        const TTagStatus extStatus = getExtInf(path.c_str(), info);
        ASSERT_TRUE(extStatus == tsOk || extStatus == tsTooShort);

        TTag2Rec written = gen.record();
        const TTagStatus set = setTag2(path.c_str(), written);
        // A tag that cannot be walked to its end is refused as a whole, and kept.
        if (status == tsTooShort || status == tsBadTag || set == tsBadTag) {
            ASSERT_EQ(set, status == tsTooShort ? tsTooShort : tsBadTag);
            ASSERT_EQ(readBytes(path), original);
            continue;
        }
        ASSERT_EQ(set, tsOk);
        TTag2Rec back{};
        ASSERT_EQ(getTag2(path.c_str(), back), tsOk);
        ASSERT_TRUE(sameSlots(back, written));

        // Deleting the new tag leaves what followed the old one.
        ASSERT_EQ(delTag2(path.c_str()), tsOk);
        // With no header in the first 10 bytes, oldLength is 0 and the whole original must remain.
        const auto header = original.size() >= 10 ? readId3v2Header(original.data()) : std::nullopt;
        const size_t oldLength = header ? size_t(header->length) : 0;
        ASSERT_EQ(readBytes(path), Bytes(original.begin() + long(oldLength), original.end()));
    }
    // Refused saves leave no temporary file either.
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

TEST(Robustness, RandomHeaderWords) {
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        TExtInfRec info{};
        // The OR sets the top 11 bits, so every word passes the sync check and the remaining bits
        // vary.
        const uint32_t word = random() | 0xFFE00000u;
        if (decodeFrameHeader(word, info)) {
            ASSERT_GE(info.MpegVersion, 1);
            ASSERT_LE(info.MpegVersion, 3);
            ASSERT_GE(info.Layer, 1);
            ASSERT_LE(info.Layer, 3);
            // Read as int32_t, a bitrate with its top bit set is negative and fails, just as zero
            // does.
            ASSERT_GT(int32_t(info.Bitrate), 0);
        }
    }
}
