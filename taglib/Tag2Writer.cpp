#include "Tag2Writer.h"

#include "FileRewriter.h"
#include "LibraryState.h"
#include "Paths.h"
#include "Tag2Reader.h"
#include "TagFile.h"

#include <cstring>

namespace ormlet {

namespace {

constexpr uint64_t kMaxTagSize = 0x0FFFFFFF; // 28 bits, without the header

void append(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

void appendFrame(std::vector<uint8_t>& out, int slot, const TTag2Text& text) {
    // Text frames: encoding 0. WXXX adds an empty description, COMM a blank language and an
    // empty description.
    static constexpr uint8_t kTextPrefix[] = {0};
    static constexpr uint8_t kUrlPrefix[] = {0, 0};
    static constexpr uint8_t kCommentPrefix[] = {0, 0, 0, 0, 0};
    const uint8_t* prefix = kTextPrefix;
    size_t prefixSize = sizeof kTextPrefix;
    if (slot == kUrlSlot) {
        prefix = kUrlPrefix;
        prefixSize = sizeof kUrlPrefix;
    } else if (slot == kCommentSlot) {
        prefix = kCommentPrefix;
        prefixSize = sizeof kCommentPrefix;
    }
    const uint32_t body = uint32_t(prefixSize + text.Len);
    const uint8_t header[kFrameHeaderSize] = {uint8_t(kSlotFrameIds[slot][0]),
                                              uint8_t(kSlotFrameIds[slot][1]),
                                              uint8_t(kSlotFrameIds[slot][2]),
                                              uint8_t(kSlotFrameIds[slot][3]),
                                              uint8_t(body >> 24),
                                              uint8_t(body >> 16),
                                              uint8_t(body >> 8),
                                              uint8_t(body),
                                              0,
                                              0};
    append(out, header, sizeof header);
    append(out, prefix, prefixSize);
    append(out, text.Chars, text.Len);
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

} // namespace

std::vector<uint8_t> buildTag2(const TTag2Rec& tag, const OldTag2* old) {
    std::vector<uint8_t> out;
    out.reserve(4096);
    const uint8_t header[kTag2HeaderSize] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    append(out, header, sizeof header);
    for (int slot = 0; slot < kTag2Slots; ++slot) {
        const auto i = size_t(slot);
        if (old && old->layout.hasSource[i] && sameText(tag.Slots[i], old->slots.Slots[i])) {
            const FrameSpan span = old->layout.source[i];
            append(out, old->frames + span.offset, span.size);
        } else {
            appendFrame(out, slot, tag.Slots[i]);
        }
    }
    if (old)
        for (const FrameSpan& span : old->layout.others)
            append(out, old->frames + span.offset, span.size);
    out.insert(out.end(), 4, 0);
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
    tag.TagSize = int32_t(built.size());
    return FileRewriter(target.path).rewrite(target.file, built.data(), built.size(), copyFrom);
}

TTagStatus delTag2(const char* path) {
    RewriteTarget target(path);
    if (target.status != tsOk)
        return target.status;
    uint8_t header[kTag2HeaderSize];
    if (!target.file.readAt(0, header, sizeof header))
        return tsOpenFailed;
    const uint64_t length = readTag2Size(header);
    if (length == 0)
        return tsOk;
    if (length > target.file.size())
        return tsBadTag;
    if (target.tempNamed)
        return tsWriteFailed;
    return FileRewriter(target.path).rewrite(target.file, nullptr, 0, length);
}

} // namespace ormlet
