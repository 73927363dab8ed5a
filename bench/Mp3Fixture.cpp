/*
 * Builds the bytes of a test MP3 file as one string: an ID3v2.3 tag of text and other frames,
 * padded to a requested size, then MPEG audio frames filled with seeded noise up to a requested
 * length, then a 128-byte ID3v1 block. The file number picks artist, album, genre, year and track
 * by remainder and seeds the noise, so one number always gives the same bytes. Texts pass through
 * latin, which turns UTF-8 into one byte per character, and write stores the string or throws.
 */
#include "Mp3Fixture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

const char* const kArtists[] = {"Ján Rázus",    "Zuzana Bódyová", "Óliver Büchner",
                                "Dömötör Ékes", "Anna Mráziková", "Ivo Dúbravský"};
const char* const kAlbums[] = {"Návraty domov", "Zimné ráno", "Über die Brücke", "Hudba z lúky"};
const char* const kGenres[] = {"Rock", "Pop", "(17)Rock", "Jazz", "Folk", "(8)Jazz"};

// The sources are UTF-8; the tags get the Latin-1 bytes, which are the same in CP1250 for
// the letters used here (á, é, ö, ü, ...). Anything else would become '?'.
std::string latin(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = utf8[i];
        if (c < 0x80) {
            out += char(c);
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const unsigned code = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            ++i;
            out += code < 0x100 ? char(code) : '?';
        } else {
            out += '?';
        }
    }
    return out;
}

// The most significant byte goes first, because ID3v2.3 frame sizes are plain 32-bit big-endian,
// unlike the seven-bit size in the tag header.
void putBe32(std::string& out, uint32_t value) {
    out += char(value >> 24);
    out += char(value >> 16);
    out += char(value >> 8);
    out += char(value);
}

// An ID3v2.3 frame is the four-character id, the body's length, two zero flag bytes and then the
// body.
void frame(std::string& out, const char* id, const std::string& body) {
    out.append(id, 4);
    putBe32(out, static_cast<uint32_t>(body.size()));
    out.append(2, '\0');
    out += body;
}

// Puts the text-encoding byte 0 before the text, so readers take the text as single-byte
// ISO-8859-1.
void textFrame(std::string& out, const char* id, const std::string& text) {
    frame(out, id, std::string(1, '\0') + text);
}

// Small, fast, reproducible noise for the frame bodies.
uint32_t next(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

} // namespace

std::string Mp3Fixture::title(uint32_t number) {
    char text[64];
    std::snprintf(text, sizeof text, "Skladba %05u (Ébredés mix)", unsigned(number));
    return latin(text);
}

std::string Mp3Fixture::id3v2(uint32_t number, size_t tagBytes) {
    std::string frames;
    textFrame(frames, "TIT2", title(number));
    textFrame(frames, "TPE1", latin(kArtists[number % 6]));
    textFrame(frames, "TALB", latin(kAlbums[number % 4]));
    textFrame(frames, "TYER", std::to_string(1970 + number % 50));
    textFrame(frames, "TRCK", std::to_string(1 + number % 12) + "/12");
    textFrame(frames, "TCON", kGenres[number % 6]);
    frame(frames, "COMM",
          std::string("\0eng\0", 5) +
              latin("Nahrané v štúdiu, verzia " + std::to_string(number % 7) + " z albumu."));
    textFrame(frames, "TENC", "LAME 3.100 -V2");
    textFrame(frames, "TCOP", latin("(c) 2003 Vydavatelstvo Opus"));
    textFrame(frames, "TCOM", latin(kArtists[(number + 3) % 6]));
    textFrame(frames, "TOPE", latin(kArtists[(number + 1) % 6]));
    frame(frames, "WXXX",
          std::string(2, '\0') + "http://www.example.sk/skladby/" + std::to_string(number));
    // The literal is exactly 31 bytes: the encoding byte, the 21-character description, its
    // terminating zero and the 8-character value.
    frame(frames, "TXXX", std::string("\0replaygain_track_gain\0-6.20 dB", 31));
    // The literal is split after the description's zero so that "\0" followed by "0" is not read
    // as one octal escape; the 31 bytes add up as in the frame above.
    frame(frames, "TXXX",
          std::string("\0replaygain_track_peak\0"
                      "0.988251",
                      31));
    frame(frames, "COMM",
          std::string("\0eng"
                      "iTunNORM\0",
                      13) +
              " 000003C1 00000402 00004B2A 00004D4E 00018A2F 00018A2F 00007FFF 00007FFF "
              "00013BEA 00013C04");

    // The tag is never shorter than its frames plus the 10-byte header; a tagBytes that is too
    // small just leaves no padding.
    const size_t length = std::max(tagBytes, frames.size() + 10);
    std::string tag = "ID3";
    tag += char(3);
    tag += char(0);
    tag += char(0);
    const size_t size = length - 10;
    // The size is 28 bits spread over four bytes of seven bits each. For example, tagBytes 1024
    // gives a size of 1014, written as 0, 0, 7, 118.
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += char((size >> shift) & 0x7F);
    tag += frames;
    tag.resize(length, '\0'); // padding
    return tag;
}

std::string Mp3Fixture::frames(uint32_t number, size_t audioBytes) {
    // MPEG-1 Layer III, 128 kbit/s, 44100 Hz, joint stereo, no CRC, original. A frame is
    // 144 * 128000 / 44100 = 417.96 bytes: padded frames keep the average, as encoders do.
    std::string out;
    out.reserve(audioBytes + 420);
    uint32_t state = 0x9E3779B9u ^ (number * 2654435761u);
    long remainder = 0;
    // The loop stops only after the frame that reaches audioBytes, so the result can be up to one
    // frame longer than asked.
    while (out.size() < audioBytes) {
        // 144 * 128000 is 18,432,000, which is 417 whole bytes per frame with 42,300 left over out
        // of 44,100. The leftovers add up: the first frame has 417 bytes; the second reaches
        // 84,600, so it gets a padding byte (418 bytes) and carries 40,500 forward.
        remainder += 144 * 128000 % 44100;
        const bool padded = remainder >= 44100;
        if (padded)
            remainder -= 44100;
        const size_t start = out.size();
        out.resize(start + 144 * 128000 / 44100 + (padded ? 1 : 0));
        char* frame = out.data() + start;
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        // The two values differ only in the header's padding bit.
        frame[2] = char(padded ? 0x92 : 0x90);
        frame[3] = char(0x44);
        // Side information and main data look like noise; bytes 0xFF are avoided so that a
        // reader scanning for frame sync finds only the real headers.
        for (size_t i = 4; i < out.size() - start; ++i)
            frame[i] = char(next(state) % 0xFF);
    }
    return out;
}

std::string Mp3Fixture::id3v1(uint32_t number) {
    std::string block(128, '\0');
    auto put = [&](size_t at, size_t room, const std::string& text) {
        // Replaces only as many bytes as it writes, so the block stays 128 bytes long and a longer
        // text is cut at room.
        block.replace(at, std::min(room, text.size()), text.substr(0, room));
    };
    put(0, 3, "TAG");
    put(3, 30, title(number));
    put(33, 30, latin(kArtists[number % 6]));
    put(63, 30, latin(kAlbums[number % 4]));
    put(93, 4, std::to_string(1970 + number % 50));
    put(97, 28, latin("Nahrané v štúdiu"));
    // The comment field ends at byte 124, so byte 125 stays zero and byte 126 holds the track, as
    // in the ID3v1.1 layout.
    block[126] = char(1 + number % 12);
    block[127] = char(17);
    return block;
}

std::string Mp3Fixture::build(uint32_t number, size_t tagBytes, size_t audioBytes) {
    return id3v2(number, tagBytes) + frames(number, audioBytes) + id3v1(number);
}

void Mp3Fixture::write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open also fails this flush, so both an open failure and a write
    // failure throw.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}
