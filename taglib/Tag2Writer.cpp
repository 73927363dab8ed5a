#include "Tag2Writer.h"

#include "Cp1250.h"
#include "FileRewriter.h"
#include "LibraryState.h"
#include "Paths.h"
#include "Tag2Reader.h"
#include "TagFile.h"
#include "TextDecoder.h"

#include <algorithm>
#include <cstring>

namespace ormlet {

namespace {

constexpr uint64_t kMaxTagSize = 0x0FFFFFFF; // 28 bits, without the header
constexpr size_t kClosingZeros = 4;

void append(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Encoding 0 is ISO-8859-1 to every other reader. A text whose CP1250 bytes all mean the same
// there stays encoding 0, byte for byte as the program always wrote it; any other goes as
// UTF-16 with a byte order mark, which reads back here as the same CP1250 bytes.
bool readsAlikeInLatin1(const TTag2Text& text) {
    return std::all_of(text.Chars, text.Chars + text.Len,
                       [](uint8_t c) { return cp1250::toUnicode(c) == c; });
}

void appendText(std::vector<uint8_t>& out, bool wide, const uint8_t* chars, size_t count) {
    if (!wide) {
        append(out, chars, count);
        return;
    }
    out.insert(out.end(), {0xFF, 0xFE});
    for (size_t i = 0; i < count; ++i) {
        const char16_t unit = cp1250::toUnicode(chars[i]);
        out.insert(out.end(), {uint8_t(unit), uint8_t(unit >> 8)});
    }
}

// The encoding byte and description of an old WXXX frame, terminator included; empty when
// the description has no terminator (there is no URL to replace after it).
std::vector<uint8_t> urlHead(const uint8_t* body, size_t size) {
    if (size == 0)
        return {};
    const size_t consumed = decodeText(body[0], body + 1, size - 1, nullptr, 0).consumed;
    const size_t terminator = body[0] == kUtf16Bom || body[0] == kUtf16BE ? 2 : 1;
    // Without a terminator the whole body is the description; UTF-16 ends on a whole unit.
    if (consumed < terminator || consumed % terminator != 0 ||
        !std::all_of(body + 1 + consumed - terminator, body + 1 + consumed,
                     [](uint8_t b) { return b == 0; }))
        return {};
    const size_t head = 1 + consumed;
    return {body, body + head};
}

// Text frames: the encoding, then the text. WXXX: an empty description before the URL; COMM:
// a blank language and an empty description before the comment. No text is NUL-terminated.
// A frame that replaces an old one (replaced, its whole frame) keeps that one's language, or
// its URL's description, so that it stays apart from the frames kept beside it.
void appendFrame(std::vector<uint8_t>& out, int slot, const TTag2Text& text,
                 const uint8_t* replaced = nullptr, size_t replacedSize = 0) {
    const uint8_t* oldBody = replaced ? replaced + kFrameHeaderSize : nullptr;
    const size_t oldSize = replaced ? replacedSize - kFrameHeaderSize : 0;
    // A URL is ISO-8859-1 whatever the encoding byte says: it keeps its bytes.
    const bool wide = slot != kUrlSlot && !readsAlikeInLatin1(text);
    const size_t start = out.size();
    append(out, kSlotFrameIds[slot], 4);
    out.insert(out.end(), 6, 0); // the body size follows below; no flags
    const std::vector<uint8_t> head =
        slot == kUrlSlot && oldBody ? urlHead(oldBody, oldSize) : std::vector<uint8_t>{};
    if (!head.empty()) {
        append(out, head.data(), head.size());
    } else {
        out.push_back(wide ? kUtf16Bom : kLatin);
        if (slot == kCommentSlot) {
            if (oldBody && oldSize >= 4)
                append(out, oldBody + 1, 3);
            else
                out.insert(out.end(), 3, 0);
        }
        if (slot == kUrlSlot || slot == kCommentSlot) {
            appendText(out, wide, nullptr, 0);
            out.insert(out.end(), wide ? 2 : 1, 0);
        }
    }
    appendText(out, wide, text.Chars, text.Len);
    const auto body = uint32_t(out.size() - start - kFrameHeaderSize);
    for (int i = 0; i < 4; ++i)
        out[start + 4 + size_t(i)] = uint8_t(body >> (8 * (3 - i)));
}

bool sameText(const TTag2Text& a, const TTag2Text& b) {
    return a.Len == b.Len && std::memcmp(a.Chars, b.Chars, a.Len) == 0;
}

// The file a rewrite works on, symbolic links resolved so that a link stays in place. Holds
// the writer guard: no rewrite starts inside another.
struct RewriteTarget {
    WriterGuard guard;
    std::string path;
    TagFile file;
    TTagStatus status = tsWriteFailed;
    // The temporary file itself cannot be rewritten through the temporary file.
    bool tempNamed = false;

    explicit RewriteTarget(const char* fileName) {
        if (!guard.acquired())
            return;
        path = paths::resolved(fileName);
        tempNamed = FileRewriter::isTempName(fileName) || FileRewriter::isTempName(path);
        status = file.open(path.c_str(), TagFile::Access::Read);
        if (status == tsOk && file.tooShort())
            status = tsTooShort;
    }
};

// Whether a built tag's frames are read back as they were written. Frames kept from an old
// tag can walk better with synchsafe sizes once the junk after them is gone: such a tag would
// read differently, and change again on the next save.
bool readsBackAsBuilt(const std::vector<uint8_t>& built) {
    Tag2Bytes back;
    back.load(built);
    const size_t frames = built.size() - kTag2HeaderSize - kClosingZeros;
    return back.walksCleanly() && back.framesSize() == frames &&
           std::equal(back.frames(), back.frames() + frames, built.begin() + kTag2HeaderSize);
}

} // namespace

std::vector<uint8_t> buildTag2(const TTag2Rec& tag, const OldTag2* old) {
    std::vector<uint8_t> out;
    out.reserve(4096);
    const uint8_t header[kTag2HeaderSize] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    append(out, header, sizeof header);
    for (int slot = 0; slot < kTag2Slots; ++slot) {
        const auto i = size_t(slot);
        const std::vector<FrameSpan>* sources = old ? &old->layout.sources[i] : nullptr;
        if (!sources || sources->empty()) {
            appendFrame(out, slot, tag.Slots[i]);
        } else if (sameText(tag.Slots[i], old->slots.Slots[i])) {
            for (const FrameSpan& span : *sources)
                append(out, old->frames + span.offset, span.size);
        } else if (slot == kCommentSlot || slot == kUrlSlot) {
            // Comments in other languages and URLs of other descriptions are frames of their
            // own, which the user never saw in the slot: only the last one, which the slot
            // was read from, is replaced.
            for (size_t k = 0; k + 1 < sources->size(); ++k)
                append(out, old->frames + (*sources)[k].offset, (*sources)[k].size);
            const FrameSpan& last = sources->back();
            appendFrame(out, slot, tag.Slots[i], old->frames + last.offset, last.size);
        } else {
            // A text frame stands once in a tag: its repeats go with the edit.
            appendFrame(out, slot, tag.Slots[i]);
        }
    }
    if (old)
        for (const FrameSpan& span : old->layout.others)
            append(out, old->frames + span.offset, span.size);
    out.insert(out.end(), kClosingZeros, 0);
    const uint64_t size = out.size() - kTag2HeaderSize;
    if (size > kMaxTagSize)
        return {};
    // Always the full synchsafe form; below 16 KB its first two bytes are zero.
    for (int i = 0; i < 4; ++i)
        out[size_t(6 + i)] = uint8_t((size >> (7 * (3 - i))) & 0x7F);
    return out;
}

TTagStatus setTag2(const char* path, TTag2Rec& tag) {
    RewriteTarget target(path);
    if (target.status != tsOk)
        return target.status;
    if (target.tempNamed)
        return tsWriteFailed;

    Tag2Bytes bytes;
    const TTagStatus found = bytes.load(target.file);
    if (found == tsOpenFailed || found == tsBadTag)
        return found;
    // A tag that cannot be walked to its end holds frames that would be lost or mangled.
    if (found == tsOk && !bytes.walksCleanly())
        return tsBadTag;
    std::vector<uint8_t> built;
    uint64_t copyFrom = 0;
    if (found == tsOk) {
        TTag2Rec oldSlots;
        Tag2Layout layout;
        parseTag2(bytes.frames(), bytes.framesSize(), oldSlots, &layout);
        const OldTag2 old{bytes.frames(), oldSlots, layout};
        built = buildTag2(tag, &old);
        copyFrom = bytes.tagLength();
    } else {
        built = buildTag2(tag, nullptr);
    }
    if (built.empty())
        return tsWriteFailed;
    if (found == tsOk && !readsBackAsBuilt(built))
        return tsBadTag;
    tag.TagSize = int32_t(built.size());
    return FileRewriter(target.path).rewrite(target.file, built.data(), built.size(), copyFrom);
}

TTagStatus delTag2(const char* path) {
    RewriteTarget target(path);
    if (target.status != tsOk)
        return target.status;
    uint8_t bytes[kTag2HeaderSize];
    if (!target.file.readAt(0, bytes, sizeof bytes))
        return tsOpenFailed;
    const auto header = readId3v2Header(bytes);
    if (!header)
        return tsOk;
    // Versions 2 to 4 share the header, so a tag of any of them goes whole by its size, and
    // the user can replace it with the program's own. Another version's layout is unknown.
    if (header->version < 2 || header->version > 4 || header->length > target.file.size())
        return tsBadTag;
    if (target.tempNamed)
        return tsWriteFailed;
    return FileRewriter(target.path).rewrite(target.file, nullptr, 0, header->length);
}

} // namespace ormlet
