/*
 * Builds the scratch files and byte images that tag tests read and write: a temporary folder for
 * each test, removed with its contents, whole-file reads and writes, and builders for ID3v2.3
 * frames and tags, ID3v1 blocks, UTF-16 text and filler audio. The builders compose: text and
 * concat make a body, frame puts a header in front of it, synchsafeSized rewrites that header's
 * size, and tag23 wraps frames in a tag header. setSlot and slotText treat each TTag2Rec slot as a
 * length plus a character array.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

ScratchDir::ScratchDir() {
    // mkdtemp replaces the six X's in place, so pattern holds the name of the created folder
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "ormlet-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // Errors go into this code, so a failed removal does not throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty rather than throwing.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling symlink still counts as present.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

std::vector<std::string> tempFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (const std::string name = entry.path().filename().string(); name.starts_with("MELVTMP"))
            names.push_back(name);
    // Sorted because directory_iterator's order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

Bytes audioBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    // 0x00 to 0x7F only: no frame sync and no "ID3"/"TAG" at the start.
    for (auto& b : bytes)
        b = uint8_t(random() % 0x60 + 0x01);
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes text(const std::string& characters) {
    return Bytes(characters.begin(), characters.end());
}

Bytes utf16le(const std::u16string& value, bool bom) {
    Bytes bytes;
    if (bom)
        bytes = {0xFF, 0xFE};
    for (char16_t c : value)
        bytes.insert(bytes.end(), {uint8_t(c), uint8_t(c >> 8)});
    return bytes;
}

Bytes frame(const std::string& id, const Bytes& body, uint8_t flags1, uint8_t flags2) {
    // Stored as a plain big-endian count, not synchsafe: a 300-byte body gives 00 00 01 2C.
    const auto size = uint32_t(body.size());
    Bytes bytes = text(id);
    bytes.insert(bytes.end(), {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8),
                               uint8_t(size), flags1, flags2});
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes synchsafeSized(Bytes frame) {
    // The 10-byte header is excluded, so the frame must be at least that long; each of bytes 4 to
    // 7 takes 7 bits, so a 200-byte body gives 00 00 01 48.
    const size_t size = frame.size() - 10;
    for (int i = 0; i < 4; ++i)
        frame[size_t(4 + i)] = uint8_t((size >> (7 * (3 - i))) & 0x7F);
    return frame;
}

Bytes tag23(const Bytes& frames, size_t padding, uint8_t flags) {
    // Counts frames and padding but not the 10-byte header, written synchsafe: 300 becomes 00 00
    // 02 2C.
    const size_t size = frames.size() + padding;
    const Bytes header = {'I',
                          'D',
                          '3',
                          3,
                          0,
                          flags,
                          uint8_t((size >> 21) & 0x7F),
                          uint8_t((size >> 14) & 0x7F),
                          uint8_t((size >> 7) & 0x7F),
                          uint8_t(size & 0x7F)};
    Bytes bytes = concat({header, frames});
    bytes.resize(bytes.size() + padding, 0);
    return bytes;
}

Bytes tag1Block(const std::string& title, const std::string& artist, const std::string& album,
                const std::string& year, const std::string& comment, uint8_t track, uint8_t genre) {
    // Fields left unset stay zero, and longer strings are cut to the field's width.
    Bytes block(128, 0);
    auto put = [&](size_t at, const std::string& s, size_t width) {
        std::copy_n(s.begin(), std::min(width, s.size()), block.begin() + long(at));
    };
    put(0, "TAG", 3);
    put(3, title, 30);
    put(33, artist, 30);
    put(63, album, 30);
    put(93, year, 4);
    put(97, comment, 30);
    // A 30-character comment reaches byte 126, so the track is written only when that byte is
    // free; a 28-character comment fills 97 to 124, and byte 126 gets the track.
    if (comment.size() < 30)
        block[126] = track;
    block[127] = genre;
    return block;
}

std::string slotText(const TTag2Rec& tag, int slot) {
    const TTag2Text& text = tag.Slots[slot];
    return std::string(reinterpret_cast<const char*>(text.Chars), text.Len);
}

void setSlot(TTag2Rec& tag, int slot, const std::string& value) {
    TTag2Text& text = tag.Slots[slot];
    // Longer values are cut to TTag2Text::Room bytes.
    text.Len = uint8_t(std::min<size_t>(value.size(), TTag2Text::Room));
    std::memcpy(text.Chars, value.data(), text.Len);
}

Bytes textFrame(const std::string& id, const std::string& value, uint8_t encoding) {
    return frame(id, concat({{encoding}, text(value)}));
}
