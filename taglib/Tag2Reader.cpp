#include "Tag2Reader.h"

#include "Genres.h"
#include "TagFile.h"
#include "TextDecoder.h"

#include <algorithm>
#include <cstdint>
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

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint32_t synchsafe28(const uint8_t* p) {
    return uint32_t(p[0] & 0x7F) << 21 | uint32_t(p[1] & 0x7F) << 14 | uint32_t(p[2] & 0x7F) << 7 |
           (p[3] & 0x7F);
}

// The IDs of standard frames: four capital letters or digits, or version 2.2's three and a
// NUL, which some taggers write and other readers take. Bytes that begin so where a walk stops
// are a frame cut short or with a wrong size, never padding.
bool isFrameIdPrefix(const uint8_t* p, size_t count) {
    const auto idChar = [](uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    const size_t letters = std::min<size_t>(count, 3);
    return std::all_of(p, p + letters, idChar) && (count < 4 || idChar(p[3]) || p[3] == 0);
}

// Any frame ID other readers keep: printable characters ("TST " and "TcMP" of some taggers),
// the last one perhaps a NUL. count < 4: as much of one as there is.
bool isAnyFrameIdPrefix(const uint8_t* p, size_t count) {
    const auto printable = [](uint8_t c) { return c >= 0x20 && c < 0x7F; };
    const size_t letters = std::min<size_t>(count, 3);
    return std::all_of(p, p + letters, printable) && (count < 4 || printable(p[3]) || p[3] == 0);
}

bool isAnyFrameId(const uint8_t* p) {
    return isAnyFrameIdPrefix(p, 4);
}

// Whether the count bytes at p, where a walk stops, begin a frame that the tag's end cuts short
// (never padding): a standard ID, or any ID with a size some tag could hold. Printable junk
// after the frames (a tagger's name) reads as an odd ID with a size of at least 0x20000000,
// read plainly, where a whole tag holds less than 0x10000000 bytes.
bool isCutFrame(const uint8_t* p, size_t count) {
    const size_t id = std::min<size_t>(count, 4);
    return isFrameIdPrefix(p, id) || (isAnyFrameIdPrefix(p, id) && (count < 5 || p[4] < 0x10));
}

// The first byte from p on that is not zero, or end; eight at a time, since padding can run to
// hundreds of megabytes.
const uint8_t* firstNonZero(const uint8_t* p, const uint8_t* end) {
    for (uint64_t word = 0; end - p >= 8; p += 8) {
        std::memcpy(&word, p, 8);
        if (word != 0)
            break;
    }
    return std::find_if(p, end, [](uint8_t b) { return b != 0; });
}

enum class SizeForm { Plain, Synchsafe };

struct Walk {
    size_t end = 0;   // where the frames end
    size_t count = 0; // frames with a body
    // Ended at the tag's end or at padding: zero bytes or junk with no frame after them.
    bool clean = false;
    // Ended at the tag's end or at zero bytes up to it.
    bool exact = false;
    // Stopped at a frame that runs past the tag's end.
    bool cut = false;
};

class FrameWalk {
public:
    FrameWalk(const uint8_t* bytes, size_t size, SizeForm form)
        : bytes_(bytes), size_(size), form_(form) {}

    // Calls visit(offset, frame size) for each frame, header included.
    template <class Visit> Walk walk(Visit&& visit) const {
        Walk result;
        size_t pos = 0;
        while (pos < size_) {
            const size_t frame = fitsAt(pos);
            if (frame == 0)
                break;
            visit(pos, frame);
            result.count += frame > kFrameHeaderSize;
            pos += frame;
        }
        result.end = pos;
        const uint8_t* rest = firstNonZero(bytes_ + pos, bytes_ + size_);
        result.exact = rest == bytes_ + size_;
        result.cut = !result.exact && isCutFrame(bytes_ + pos, size_ - pos);
        result.clean = result.exact || (!result.cut && !frameAfter(size_t(rest - bytes_)));
        return result;
    }

    uint32_t bodySize(size_t pos) const {
        const uint8_t* size = bytes_ + pos + 4;
        return form_ == SizeForm::Plain ? bigEndian32(size) : synchsafe28(size);
    }

private:
    // The size of the frame at pos, header included, when a frame header with a readable ID
    // begins there and its body stays inside the tag; 0 otherwise.
    size_t fitsAt(size_t pos) const {
        const uint8_t* header = bytes_ + pos;
        if (size_ - pos < kFrameHeaderSize || !isAnyFrameId(header))
            return 0;
        if (form_ == SizeForm::Synchsafe &&
            ((header[4] | header[5] | header[6] | header[7]) & 0x80))
            return 0;
        const uint64_t body = bodySize(pos);
        return body <= size_ - pos - kFrameHeaderSize ? kFrameHeaderSize + size_t(body) : 0;
    }

    // Whether a frame with a body begins at or after pos. Where the walk stops at such bytes,
    // another reader could take that frame; its end needs no check, since the last such frame
    // always ends at the tag's end or in bytes that hold no frame.
    bool frameAfter(size_t pos) const {
        const uint8_t* end = bytes_ + size_;
        const uint8_t* p = bytes_ + pos;
        // Zero bytes begin no frame: padding is passed over quickly.
        while ((p = firstNonZero(p, end)) != end && size_t(end - p) >= kFrameHeaderSize) {
            if (fitsAt(size_t(p - bytes_)) > kFrameHeaderSize)
                return true;
            ++p;
        }
        return false;
    }

    const uint8_t* bytes_;
    size_t size_;
    SizeForm form_;
};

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
    const uint64_t size = synchsafe28(header + 6);
    const bool footer = header[3] == 4 && (header[5] & kFlagFooter);
    return Id3v2Header{header[3], kTag2HeaderSize + size + (footer ? kTag2HeaderSize : 0)};
}

TTagStatus Tag2Bytes::load(const TagFile& file) {
    heap_.reset();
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
        heap_ = std::make_unique_for_overwrite<uint8_t[]>(size_t(length_));
        if (!file.readAt(0, heap_.get(), size_t(length_)))
            return tsOpenFailed;
    }
    locateFrames();
    return tsOk;
}

void Tag2Bytes::load(const std::vector<uint8_t>& tag) {
    length_ = tag.size();
    heap_.reset();
    if (tag.size() > fixed_.size())
        heap_ = std::make_unique_for_overwrite<uint8_t[]>(tag.size());
    std::copy(tag.begin(), tag.end(), heap_ ? heap_.get() : fixed_.data());
    locateFrames();
}

void Tag2Bytes::locateFrames() {
    const uint8_t* raw = data();
    const size_t end = size_t(length_);
    const uint8_t flags = raw[5];
    undone_.reset();
    undoneSize_ = 0;
    resized_.clear();

    // Unsynchronisation puts a 0x00 after every 0xFF that could be taken for a frame sync or
    // another 0xFF: a tag that still holds 0xFF followed by 0xE0 or more was never
    // unsynchronised, whatever the flag says, and its sizes count the bytes as they stand.
    // stray: where in the undone bytes the first such 0xE0 or more lies.
    size_t stray = SIZE_MAX;
    if (flags & kFlagUnsynchronisation) {
        // One pass; the copy, into a buffer of the tag's size (the undone bytes are never
        // more), begins at the first 0xFF 0x00 pair: a tag without one reads the same undone,
        // and is neither copied nor walked twice.
        size_t out = 0;
        // In pieces that stay in the cache between the search and the copy.
        constexpr size_t kPiece = 64 * 1024;
        for (size_t in = kTag2HeaderSize; in < end;) {
            const size_t piece = std::min(end - in, kPiece);
            const auto* mark = static_cast<const uint8_t*>(std::memchr(raw + in, 0xFF, piece));
            const size_t run = mark ? size_t(mark - raw) + 1 - in : piece;
            if (undone_) {
                std::memcpy(undone_.get() + out, raw + in, run);
                out += run;
            }
            in += run;
            if (!mark || in == end)
                continue;
            if (raw[in] == 0x00) {
                if (!undone_) {
                    undone_ = std::make_unique_for_overwrite<uint8_t[]>(end);
                    std::memcpy(undone_.get(), raw, in);
                    out = in;
                }
                ++in;
            } else if (raw[in] >= 0xE0 && stray == SIZE_MAX) {
                stray = undone_ ? out : in;
            }
        }
        undoneSize_ = out;
    }
    const bool undoneFirst = (flags & kFlagUnsynchronisation) && stray == SIZE_MAX;

    struct Reading {
        const uint8_t* bytes;
        size_t size;
        bool undone;
    };
    std::vector<Reading> readings;
    for (const bool undone : {undoneFirst, !undoneFirst}) {
        if (undone && !undone_)
            continue;
        const uint8_t* bytes = undone ? undone_.get() : raw;
        const size_t size = undone ? undoneSize_ : end;
        // An extended header gives the size of what follows its size field: 6 or 10 in the
        // tags known, but one of another size ends where it says too. Some taggers set the
        // flag and write no extended header: the frames then begin at once. A frame ID read as
        // a size is more than any tag holds.
        if ((flags & kFlagExtendedHeader) && size >= kTag2HeaderSize + 4) {
            const uint64_t begin =
                kTag2HeaderSize + 4 + uint64_t(bigEndian32(bytes + kTag2HeaderSize));
            if (begin <= size)
                readings.push_back({bytes + begin, size - size_t(begin), undone});
        }
        readings.push_back({bytes + kTag2HeaderSize, size - kTag2HeaderSize, undone});
    }

    // In each form of the sizes, the first reading in that order that walks exactly, or else
    // the first that walks cleanly; none after one that was cut off by the tag's end, since
    // that one sized the frames as they stand, and a later one, which sizes them wrongly, can
    // end in the rest of a frame as if in padding. Undone frames that end in junk where the
    // bytes as they stand end exactly would have their 0xFF 0x00 pairs changed on a guess; but
    // an undone reading never beats one of the bytes as they stand that walks cleanly, which
    // comes first only in a tag that was never unsynchronised. Plain sizes are taken unless the
    // synchsafe reading finds more frames: read plainly, a frame of 128 bytes or more swallows the
    // frames after it and ends inside a later one. Then the synchsafe reading is taken where it
    // walks exactly; where it ends at junk, that could be the rest of a frame it misread, and
    // neither reading is taken. An undone reading whose frames, as they stood, hold 0xFF
    // followed by 0xE0 or more is never taken: its 0xFF 0x00 pairs would be changed on a guess.
    struct Taken {
        const Reading* reading = nullptr;
        Walk walk;
    };
    const auto first = [&](SizeForm form) {
        Taken taken;
        for (const Reading& reading : readings) {
            Walk walk = FrameWalk(reading.bytes, reading.size, form).walk([](size_t, size_t) {});
            if (reading.undone && size_t(reading.bytes - undone_.get()) + walk.end > stray)
                walk.clean = walk.exact = false;
            if (walk.clean &&
                (!taken.reading || (walk.exact && !(reading.undone && !taken.reading->undone))))
                taken = Taken{&reading, walk};
            if ((taken.reading && taken.walk.exact) || walk.cut)
                break;
        }
        return taken;
    };
    const Taken plain = first(SizeForm::Plain);
    const Taken synchsafe = first(SizeForm::Synchsafe);
    const bool moreFrames =
        synchsafe.reading && (!plain.reading || synchsafe.walk.count > plain.walk.count);
    clean_ = moreFrames ? synchsafe.walk.exact : plain.reading != nullptr;
    if (moreFrames && clean_) {
        const Reading& reading = *synchsafe.reading;
        const FrameWalk walk(reading.bytes, reading.size, SizeForm::Synchsafe);
        resized_.assign(reading.bytes, reading.bytes + synchsafe.walk.end);
        walk.walk([&](size_t pos, size_t) {
            const uint32_t body = walk.bodySize(pos);
            for (size_t i = 0; i < 4; ++i)
                resized_[pos + 4 + i] = uint8_t(body >> (8 * (3 - i)));
        });
        frames_ = resized_.data();
        framesSize_ = resized_.size();
        return;
    }
    // With no clean reading, the frames before the first reading's stop, for the slots.
    const Reading& reading = clean_ ? *plain.reading : readings.front();
    frames_ = reading.bytes;
    framesSize_ = clean_ ? plain.walk.end
                         : FrameWalk(reading.bytes, reading.size, SizeForm::Plain)
                               .walk([](size_t, size_t) {})
                               .end;
}

void parseTag2(const uint8_t* frames, size_t size, TTag2Rec& tag, Tag2Layout* layout) {
    for (auto& slot : tag.Slots)
        slot.Len = 0;
    for (size_t pos = 0; size - pos >= kFrameHeaderSize;) {
        const uint8_t* frame = frames + pos;
        const size_t frameSize = kFrameHeaderSize + size_t(bigEndian32(frame + 4));
        if (frameSize > size - pos)
            break;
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
