#include "Tag2Reader.h"

#include "Genres.h"
#include "TagFile.h"
#include "TextDecoder.h"

#include <algorithm>
#include <cstring>

namespace ormlet {

namespace {

constexpr uint8_t kFlagUnsynchronisation = 0x80;
constexpr uint8_t kFlagExtendedHeader = 0x40;
constexpr uint8_t kFlagFooter = 0x10; // version 4: a copy of the header closes the tag

constexpr size_t kLanguageSize = 3;

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

int slotOf(const uint8_t* id) {
    for (int i = 0; i < kTag2Slots; ++i)
        if (std::memcmp(id, kSlotFrameIds[i], 4) == 0)
            return i;
    return -1;
}

// "(n)" alone names genre n; "(n)Name" is Name; a text that begins with "(" but has no ")"
// is taken whole, since the program itself stores what a user typed.
void resolveGenreGroup(TTag2Text& text) {
    if (text.Len == 0 || text.Chars[0] != '(')
        return;
    const uint8_t* end = text.Chars + text.Len;
    const uint8_t* close = std::find(static_cast<const uint8_t*>(text.Chars), end, uint8_t(')'));
    if (close == end)
        return;
    const size_t group = size_t(close - text.Chars) + 1;
    if (group == text.Len) {
        unsigned number = 0;
        bool digits = group > 2 && group <= 5;
        for (size_t i = 1; digits && i + 1 < group; ++i) {
            digits = text.Chars[i] >= '0' && text.Chars[i] <= '9';
            number = number * 10 + unsigned(text.Chars[i] - '0');
        }
        if (digits && number < kGenreCount) {
            const auto name = genreName(uint8_t(number));
            std::memcpy(text.Chars, name.data(), name.size());
            text.Len = uint8_t(name.size());
            return;
        }
    }
    std::memmove(text.Chars, text.Chars + group, text.Len - group);
    text.Len = uint8_t(text.Len - group);
}

void readText(const uint8_t* body, size_t size, TTag2Text& text) {
    text.Len =
        size == 0
            ? 0
            : uint8_t(decodeText(body[0], body + 1, size - 1, text.Chars, TTag2Text::Room).length);
}

// WXXX: encoding, a description in that encoding, then the URL in 8-bit characters.
void readUrl(const uint8_t* body, size_t size, TTag2Text& text) {
    text.Len = 0;
    if (size == 0)
        return;
    const size_t description = decodeText(body[0], body + 1, size - 1, nullptr, 0).consumed;
    const size_t at = 1 + description;
    text.Len =
        uint8_t(decodeText(kLatin, body + at, size - at, text.Chars, TTag2Text::Room).length);
}

// COMM: encoding, language, a description and the text, both in that encoding. Only a
// comment without a description is the user's; false for one with a description.
bool readComment(const uint8_t* body, size_t size, TTag2Text& text) {
    const size_t head = 1 + kLanguageSize;
    if (size <= head) {
        text.Len = 0;
        return true;
    }
    uint8_t probe;
    const DecodedText description = decodeText(body[0], body + head, size - head, &probe, 1);
    if (description.length != 0)
        return false;
    const size_t at = head + description.consumed;
    text.Len =
        uint8_t(decodeText(body[0], body + at, size - at, text.Chars, TTag2Text::Room).length);
    return true;
}

} // namespace

std::optional<Id3v2Header> readId3v2Header(const uint8_t* header) {
    if (std::memcmp(header, "ID3", 3) != 0)
        return std::nullopt;
    uint64_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (header[i] & 0x7F);
    const bool footer = header[3] == 4 && (header[5] & kFlagFooter);
    return Id3v2Header{header[3], kTag2HeaderSize + size + (footer ? kTag2HeaderSize : 0)};
}

TTagStatus Tag2Bytes::load(const TagFile& file) {
    heap_.clear();
    length_ = 0;
    const size_t probe = size_t(std::min<uint64_t>(file.size(), fixed_.size()));
    if (!file.readAt(0, fixed_.data(), probe))
        return tsOpenFailed;
    const auto header = probe >= kTag2HeaderSize ? readId3v2Header(fixed_.data()) : std::nullopt;
    if (!header)
        return tsNoTag;
    length_ = header->length;
    if (header->version != kTag2Version || length_ > file.size())
        return tsBadTag;
    if (length_ > fixed_.size()) {
        heap_.resize(size_t(length_));
        if (!file.readAt(0, heap_.data(), heap_.size()))
            return tsOpenFailed;
    }
    locateFrames();
    return tsOk;
}

void Tag2Bytes::locateFrames() {
    uint8_t* tag = data();
    const uint8_t flags = tag[5];
    size_t end = size_t(length_);
    if (flags & kFlagUnsynchronisation) {
        // Every 0xFF 0x00 stands for 0xFF: drop the 0x00.
        size_t out = kTag2HeaderSize;
        for (size_t in = kTag2HeaderSize; in < end; ++in) {
            tag[out++] = tag[in];
            if (tag[in] == 0xFF && in + 1 < end && tag[in + 1] == 0x00)
                ++in;
        }
        end = out;
    }
    size_t begin = kTag2HeaderSize;
    if (flags & kFlagExtendedHeader) {
        // Its size field counts what follows the field itself.
        const uint64_t extended =
            end - begin >= 4 ? 4 + uint64_t(bigEndian32(tag + begin)) : uint64_t(end - begin);
        begin = size_t(std::min<uint64_t>(begin + extended, end));
    }
    framesBegin_ = begin;
    framesEnd_ = end;
}

void parseTag2(const uint8_t* frames, size_t size, TTag2Rec& tag, Tag2Layout* layout) {
    for (auto& slot : tag.Slots)
        slot.Len = 0;
    size_t pos = 0;
    while (size - pos >= kFrameHeaderSize) {
        const uint8_t* frame = frames + pos;
        if (bigEndian32(frame) == 0)
            break; // padding
        const uint64_t bodySize = bigEndian32(frame + 4);
        if (bodySize > size - pos - kFrameHeaderSize)
            break; // runs past the tag: what follows cannot be trusted
        const size_t frameSize = kFrameHeaderSize + size_t(bodySize);
        const uint8_t* body = frame + kFrameHeaderSize;
        int slot = slotOf(frame);
        switch (slot) {
        case -1:
            break;
        case kUrlSlot:
            readUrl(body, size_t(bodySize), tag.Slots[slot]);
            break;
        case kCommentSlot:
            if (!readComment(body, size_t(bodySize), tag.Slots[slot]))
                slot = -1;
            break;
        case kGenreSlot:
            readText(body, size_t(bodySize), tag.Slots[slot]);
            resolveGenreGroup(tag.Slots[slot]);
            break;
        default:
            readText(body, size_t(bodySize), tag.Slots[slot]);
        }
        if (layout)
            (slot >= 0 ? layout->sources[size_t(slot)] : layout->others)
                .push_back({pos, frameSize});
        pos += frameSize;
    }
}

TTagStatus getTag2(const char* path, TTag2Rec& tag) {
    TagFile file;
    if (file.open(path, TagFile::Access::Read) != tsOk)
        return tsOpenFailed;
    if (file.tooShort())
        return tsTooShort;
    Tag2Bytes bytes;
    const TTagStatus status = bytes.load(file);
    file.close();
    if (status == tsBadTag)
        for (auto& slot : tag.Slots)
            slot.Len = 0;
    if (status != tsOk)
        return status;
    parseTag2(bytes.frames(), bytes.framesSize(), tag, nullptr);
    return tsOk;
}

} // namespace ormlet
