#pragma once

#include "Records.h"
#include "Tag2Frames.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ormlet {

class TagFile;

// An ID3v2 header of any version, from a file's first 10 bytes. The header is alike in
// versions 2 to 4; only version 3 is read and written here.
struct Id3v2Header {
    uint8_t version;
    // Header, frames and padding, and the footer that version 4 may add.
    uint64_t length;
};
// Empty when the bytes do not begin with "ID3".
std::optional<Id3v2Header> readId3v2Header(const uint8_t* header);

// The whole ID3v2.3 tag of a file. Tags of the usual size stay in a fixed buffer, so reading
// one allocates nothing; longer ones (pictures, padding) get a buffer of their own size.
//
// Other writers' header flags and frame sizes cannot always be trusted: some set the
// extended-header flag and write none, some set the unsynchronisation flag over frames whose
// sizes count the bytes as they stand, some store frame sizes synchsafe as in version 2.4.
// Each reading they allow is walked, and one that walks cleanly is taken.
class Tag2Bytes {
public:
    Tag2Bytes() = default;
    // frames() may point into the object itself.
    Tag2Bytes(const Tag2Bytes&) = delete;
    Tag2Bytes& operator=(const Tag2Bytes&) = delete;

    // tsOk, tsNoTag, tsBadTag for a tag of another version (unreadable here, but there) or
    // one whose announced length runs past the end of the file, or tsOpenFailed when the read
    // fails.
    TTagStatus load(const TagFile& file);
    // A whole ID3v2.3 tag in memory, header included.
    void load(const std::vector<uint8_t>& tag);

    uint64_t tagLength() const { return length_; }
    // The frames of the reading taken, one after another with plain sizes, padding and junk
    // after them left out: an extended header skipped, unsynchronisation undone unless the
    // frames walk only as they stand, synchsafe sizes rewritten plain.
    const uint8_t* frames() const { return frames_; }
    size_t framesSize() const { return framesSize_; }
    // False when no reading walks to the tag's end or to padding (zero bytes or junk with no
    // frame after them): a frame would be lost or mangled, so no writer may rebuild the tag.
    // frames() then holds the frames before the first reading's stop.
    bool walksCleanly() const { return clean_; }

private:
    const uint8_t* data() const { return heap_ ? heap_.get() : fixed_.data(); }
    void locateFrames();

    std::array<uint8_t, 4096> fixed_;
    // Buffers of a tag's own size are filled without clearing them first: for a huge tag the
    // clearing cost as much as the reading.
    std::unique_ptr<uint8_t[]> heap_;
    // The tag with its unsynchronisation undone, header included; none without the flag or
    // without a 0xFF 0x00 pair to undo.
    std::unique_ptr<uint8_t[]> undone_;
    size_t undoneSize_ = 0;
    // The frames of a synchsafe reading with their sizes rewritten plain.
    std::vector<uint8_t> resized_;
    const uint8_t* frames_ = nullptr;
    size_t framesSize_ = 0;
    uint64_t length_ = 0;
    bool clean_ = true;
};

// A frame within Tag2Bytes::frames(), its header included.
struct FrameSpan {
    size_t offset;
    size_t size;
};

// What the writer needs to keep of an old tag: the frames each slot was read from (several
// comments in different languages, URLs with different descriptions, or plain repeats; the
// last one fills the slot), and the frames that are none of the twelve, each in their order.
struct Tag2Layout {
    std::array<std::vector<FrameSpan>, kTag2Slots> sources;
    std::vector<FrameSpan> others;
};

// Empties the twelve slots, then reads the frames (Tag2Bytes::frames) into them. Fills layout
// when one is given. A text frame stored compressed or encrypted leaves its slot empty but
// counts as its source, so an unedited slot keeps it.
void parseTag2(const uint8_t* frames, size_t size, TTag2Rec& tag, Tag2Layout* layout);

TTagStatus getTag2(const char* path, TTag2Rec& tag);

} // namespace ormlet
