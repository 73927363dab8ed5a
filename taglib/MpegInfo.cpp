#include "MpegInfo.h"

#include "Tag2Reader.h"
#include "TagFile.h"

#include <algorithm>
#include <climits>

namespace ormlet {

namespace {

constexpr size_t kSearchBlock = 2048;
constexpr size_t kFirstProbe = 10;
// The first probe looks at offsets 0 to 5 of the first 10 bytes.
constexpr size_t kFirstProbeCount = 9;

// kbit/s by bit-rate index: MPEG-1 layers I to III, then MPEG-2 and 2.5 layer I, layers II/III.
constexpr int kBitrates[5][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};

// Hz by version (1 to 3) and sample-rate index; index 3 is reserved.
constexpr int kSampleRates[3][4] = {
    {44100, 48000, 32000, 0}, {22050, 24000, 16000, 0}, {11025, 12000, 8000, 0}};

// Enough of a first frame to hold its Xing or VBRI header.
constexpr size_t kVbrProbe = 64;
// The VBRI header stands after 32 bytes, whatever the version and channel mode.
constexpr size_t kVbriOffset = 4 + 32;

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool spells(const uint8_t* p, const char* word) {
    return std::equal(p, p + 4, word);
}

int bitrateOf(int version, int layer, unsigned index) {
    const int table = version == 1 ? layer - 1 : (layer == 1 ? 3 : 4);
    return kBitrates[table][index];
}

} // namespace

uint32_t findFrameSync(const uint8_t* data, size_t count, unsigned n, size_t* at) {
    for (size_t i = 0; i + 4 <= count; ++i) {
        if (data[i] != 0xFF || (data[i + 1] & 0xE0) != 0xE0)
            continue;
        if (n-- != 0)
            continue;
        if (at)
            *at = i;
        return uint32_t(data[i]) << 24 | uint32_t(data[i + 1]) << 16 | uint32_t(data[i + 2]) << 8 |
               data[i + 3];
    }
    return 0;
}

bool decodeFrameHeader(uint32_t word, TExtInfRec& info) {
    static constexpr uint8_t kVersions[4] = {3, 0, 2, 1};
    info.MpegVersion = kVersions[(word >> 19) & 3];
    info.Layer = uint8_t(4 - ((word >> 17) & 3));
    const bool reserved = info.MpegVersion == 0 || info.Layer == 4;
    info.Bitrate = reserved ? 0 : bitrateOf(info.MpegVersion, info.Layer, (word >> 12) & 15);
    if (info.Bitrate == 0)
        return false;
    info.NoCrc = (word >> 16) & 1;
    info.SampleRate = kSampleRates[info.MpegVersion - 1][(word >> 10) & 3];
    info.PaddingFlag = (word >> 9) & 1;
    info.JointStereo = ((word >> 6) & 3) == 1;
    info.Copyrighted = (word >> 3) & 1;
    info.OriginalFlag = (word >> 2) & 1;
    return true;
}

void applyVbrHeader(uint32_t word, const uint8_t* frame, size_t size, uint64_t audioBytes,
                    TExtInfRec& info) {
    if (info.SampleRate <= 0)
        return;
    const bool mono = ((word >> 6) & 3) == 3;
    // The Xing header follows the side information, whose size depends on version and mode.
    const size_t xing = 4 + (info.MpegVersion == 1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    uint64_t frames = 0;
    uint64_t bytes = 0;
    if (size >= xing + 12 && (spells(frame + xing, "Xing") || spells(frame + xing, "Info"))) {
        const uint32_t flags = bigEndian32(frame + xing + 4);
        if (!(flags & 1))
            return;
        frames = bigEndian32(frame + xing + 8);
        if ((flags & 2) && size >= xing + 16)
            bytes = bigEndian32(frame + xing + 12);
    } else if (size >= kVbriOffset + 18 && spells(frame + kVbriOffset, "VBRI")) {
        bytes = bigEndian32(frame + kVbriOffset + 10);
        frames = bigEndian32(frame + kVbriOffset + 14);
    }
    if (frames == 0)
        return;
    const uint64_t samplesPerFrame =
        info.Layer == 1 ? 384 : (info.Layer == 2 || info.MpegVersion == 1 ? 1152 : 576);
    const uint64_t samples = frames * samplesPerFrame;
    const auto rate = uint64_t(info.SampleRate);
    info.Duration = int32_t(std::min<uint64_t>(samples / rate, INT32_MAX));
    if (bytes == 0)
        bytes = audioBytes;
    // kbit/s = bytes * 8 / (samples / rate) / 1000, rounded; no overflow below 2^32 bytes.
    const uint64_t bitrate = (bytes * 8 * rate + samples * 500) / (samples * 1000);
    if (bitrate > 0)
        info.Bitrate = int32_t(std::min<uint64_t>(bitrate, INT32_MAX));
}

TTagStatus getExtInf(const char* path, TExtInfRec& info) {
    TagFile file;
    if (file.open(path, TagFile::Access::Read) != tsOk)
        return tsOpenFailed;
    const uint64_t length = file.size();
    info.FileLength = int32_t(std::min<uint64_t>(length, INT32_MAX));
    if (file.tooShort())
        return tsTooShort;

    uint8_t block[kSearchBlock];
    if (!file.readAt(0, block, kTag2HeaderSize))
        return tsOpenFailed;
    // The audio begins after an ID3v2 tag of any version: a UTF-16 text's byte order mark
    // (FF FE) or a picture would otherwise pass for a frame header. A tag that claims more
    // than the file holds is not trusted.
    const auto tag = readId3v2Header(block);
    const uint64_t start = tag && tag->length <= length ? tag->length : 0;

    const long long probe = file.readSomeAt(start, block, kFirstProbe);
    if (probe < 0)
        return tsOpenFailed;
    size_t at = 0;
    uint32_t word = findFrameSync(block, std::min<size_t>(size_t(probe), kFirstProbeCount), 0, &at);
    uint64_t frameAt = start + at;
    unsigned rejected = 0;
    if (word != 0 && !decodeFrameHeader(word, info)) {
        word = 0;
        ++rejected;
    }
    while (word == 0) {
        // Each block is searched by itself for its (rejected + 1)-th candidate; the search
        // ends once it has read past a tenth of the file, counted from where the audio begins.
        uint64_t position = start;
        for (;;) {
            const long long n = file.readSomeAt(position, block, kSearchBlock);
            if (n < 0)
                return tsOpenFailed;
            frameAt = position;
            position += uint64_t(n);
            if (n == 0 || (position - start) * 10 > length)
                return tsTooShort;
            word = findFrameSync(block, size_t(n), rejected, &at);
            if (word != 0)
                break;
        }
        frameAt += at;
        if (!decodeFrameHeader(word, info)) {
            word = 0;
            ++rejected;
        }
    }
    info.Duration = int32_t(int64_t(info.FileLength) * 8 / (int64_t(info.Bitrate) * 1000));
    uint8_t frame[kVbrProbe];
    const long long got = file.readSomeAt(frameAt, frame, sizeof frame);
    if (got > 0)
        applyVbrHeader(word, frame, size_t(got), length - frameAt, info);
    return tsOk;
}

} // namespace ormlet
