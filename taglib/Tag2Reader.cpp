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
// The second flag byte of a frame: its body is stored compressed or encrypted.
constexpr uint8_t kFrameCompressed = 0x80;
constexpr uint8_t kFrameEncrypted = 0x40;
// The sizes an ID3v2.3 extended header gives itself: without and with its CRC.
constexpr uint32_t kExtendedSizes[] = {6, 10};

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Frame IDs are four capital letters or digits; anything else is padding or junk. Some
// taggers write version 2.2's three-letter IDs with a NUL after them, which other readers take.
bool isFrameIdPrefix(const uint8_t* p, size_t count) {
    const auto idChar = [](uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    const size_t letters = std::min<size_t>(count, 3);
    return std::all_of(p, p + letters, idChar) && (count < 4 || idChar(p[3]) || p[3] == 0);
}

enum class WalkEnd {
    Exact,   // at the tag's end, or at zero bytes up to it
    Stopped, // at bytes that cannot be a frame ID
    Broken   // at a frame that runs past the tag's end
};

// Calls visit(offset, size) for each frame, header included, and says how the walk ended.
template <class Visit> WalkEnd walkFrames(const uint8_t* frames, size_t size, Visit&& visit) {
    size_t pos = 0;
    while (pos < size) {
        const uint8_t* frame = frames + pos;
        const size_t left = size - pos;
        if (!isFrameIdPrefix(frame, std::min<size_t>(left, 4)))
            return std::all_of(frame, frames + size, [](uint8_t b) { return b == 0; })
                       ? WalkEnd::Exact
                       : WalkEnd::Stopped;
        if (left < kFrameHeaderSize)
            return WalkEnd::Broken;
        const uint64_t bodySize = bigEndian32(frame + 4);
        if (bodySize > left - kFrameHeaderSize)
            return WalkEnd::Broken;
        const size_t frameSize = kFrameHeaderSize + size_t(bodySize);
        visit(pos, frameSize);
        pos += frameSize;
    }
    return WalkEnd::Exact;
}

WalkEnd walkEnd(const uint8_t* frames, size_t size) {
    return walkFrames(frames, size, [](size_t, size_t) {});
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
    const uint8_t* raw = data();
    const size_t end = size_t(length_);
    const uint8_t flags = raw[5];
    undone_.clear();
    undoneTaken_ = false;

    // Unsynchronisation puts a 0x00 after every 0xFF that could be taken for a frame sync or
    // another 0xFF: a tag that still holds 0xFF followed by 0xE0 or more was never
    // unsynchronised, whatever the flag says, and its sizes count the bytes as they stand.
    bool undoneFirst = false;
    if (flags & kFlagUnsynchronisation) {
        undone_.assign(raw, raw + kTag2HeaderSize);
        for (size_t in = kTag2HeaderSize; in < end; ++in) {
            undone_.push_back(raw[in]);
            if (raw[in] == 0xFF && in + 1 < end && raw[in + 1] == 0x00)
                ++in;
        }
        undoneFirst = true;
        for (size_t i = kTag2HeaderSize; i + 1 < end && undoneFirst; ++i)
            undoneFirst = !(raw[i] == 0xFF && raw[i + 1] >= 0xE0);
    }

    struct Reading {
        bool undone;
        size_t begin;
        size_t end;
    };
    std::vector<Reading> readings;
    for (const bool undone : {undoneFirst, !undoneFirst}) {
        if (undone && undone_.empty())
            continue;
        const uint8_t* bytes = undone ? undone_.data() : raw;
        const size_t size = undone ? undone_.size() : end;
        // Some taggers set the flag and write no extended header: the frames then begin at
        // once. A header gives its size as 6 or 10, which no frame ID spells.
        const uint8_t* at = bytes + kTag2HeaderSize;
        if ((flags & kFlagExtendedHeader) && size >= kTag2HeaderSize + 4 &&
            !isFrameIdPrefix(at, 4)) {
            const uint32_t extended = bigEndian32(at);
            if (std::find(std::begin(kExtendedSizes), std::end(kExtendedSizes), extended) !=
                    std::end(kExtendedSizes) &&
                kTag2HeaderSize + 4 + extended <= size)
                readings.push_back({undone, kTag2HeaderSize + 4 + extended, size});
        }
        readings.push_back({undone, kTag2HeaderSize, size});
    }

    // The first reading that ends exactly, else the first that stops at junk, else the first.
    const Reading* exact = nullptr;
    const Reading* stopped = nullptr;
    for (const Reading& reading : readings) {
        const uint8_t* bytes = reading.undone ? undone_.data() : raw;
        const WalkEnd how = walkEnd(bytes + reading.begin, reading.end - reading.begin);
        if (how == WalkEnd::Exact) {
            exact = &reading;
            break;
        }
        if (how == WalkEnd::Stopped && !stopped)
            stopped = &reading;
    }
    const Reading* taken = exact ? exact : stopped;
    clean_ = taken != nullptr;
    if (!taken)
        taken = &readings.front();
    undoneTaken_ = taken->undone;
    framesBegin_ = taken->begin;
    framesEnd_ = taken->end;
}

void parseTag2(const uint8_t* frames, size_t size, TTag2Rec& tag, Tag2Layout* layout) {
    for (auto& slot : tag.Slots)
        slot.Len = 0;
    walkFrames(frames, size, [&](size_t pos, size_t frameSize) {
        const uint8_t* frame = frames + pos;
        const uint8_t* body = frame + kFrameHeaderSize;
        const size_t bodySize = frameSize - kFrameHeaderSize;
        const bool opaque = frame[9] & (kFrameCompressed | kFrameEncrypted);
        int slot = slotOf(frame);
        switch (slot) {
        case -1:
            break;
        case kUrlSlot:
        case kCommentSlot:
            // Without its body it is unknown whose it is (a described comment, another URL).
            if (opaque)
                slot = -1;
            else if (slot == kUrlSlot)
                readUrl(body, bodySize, tag.Slots[slot]);
            else if (!readComment(body, bodySize, tag.Slots[slot]))
                slot = -1;
            break;
        default:
            if (opaque) {
                tag.Slots[slot].Len = 0;
                break;
            }
            readText(body, bodySize, tag.Slots[slot]);
            if (slot == kGenreSlot)
                resolveGenreGroup(tag.Slots[slot]);
        }
        if (layout)
            (slot >= 0 ? layout->sources[size_t(slot)] : layout->others)
                .push_back({pos, frameSize});
    });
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
