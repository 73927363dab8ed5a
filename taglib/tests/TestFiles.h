#pragma once

#include "Records.h"

#include <cstdint>
#include <string>
#include <vector>

// Scratch files for the tag library's tests: each test gets a folder of its own.
using Bytes = std::vector<uint8_t>;

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // The path of a name inside the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void writeBytes(const std::string& path, const Bytes& bytes);
Bytes readBytes(const std::string& path);
bool exists(const std::string& path);
// The names in a folder that begin "MELVTMP": the temporary files of rewrites, sorted.
std::vector<std::string> tempFiles(const std::string& folder);

// Bytes that look like audio: no "ID3", "TAG" or frame sync at fixed places; seeded.
Bytes audioBytes(size_t size, uint32_t seed = 1);
Bytes concat(std::initializer_list<Bytes> parts);
Bytes text(const std::string& characters);
// UTF-16 little endian, with the byte order mark unless bom is false.
Bytes utf16le(const std::u16string& value, bool bom = true);

// An ID3v2.3 frame and tag as other writers lay them out.
Bytes frame(const std::string& id, const Bytes& body, uint8_t flags1 = 0, uint8_t flags2 = 0);
// The frame with its size in the synchsafe form of version 2.4, as some writers store it in
// version 2.3 tags.
Bytes synchsafeSized(Bytes frame);
Bytes tag23(const Bytes& frames, size_t padding = 0, uint8_t flags = 0);
// A 128-byte ID3v1 block.
Bytes tag1Block(const std::string& title, const std::string& artist, const std::string& album,
                const std::string& year, const std::string& comment, uint8_t track, uint8_t genre);

// The slots of TTag2Rec by name.
enum Tag2Slot {
    kTrack,
    kEncoder,
    kUrl,
    kCopyright,
    kOrigArtist,
    kComposer,
    kGenre,
    kComment,
    kYear,
    kAlbum,
    kArtist,
    kTitle
};
std::string slotText(const TTag2Rec& tag, int slot);
void setSlot(TTag2Rec& tag, int slot, const std::string& value);
// A text frame: the encoding byte, then the characters.
Bytes textFrame(const std::string& id, const std::string& value, uint8_t encoding = 0);
