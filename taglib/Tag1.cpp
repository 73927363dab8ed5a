/*
 * Reads, writes and deletes the ID3v1 block at the end of a file. getTag1 reads the last 128 bytes
 * and passes them to parseTag1. setTag1 and delTag1 take the writer guard and ask getTag1 whether
 * a block is present. setTag1 overwrites that block or appends one built by buildTag1, and
 * restores the old bytes when the write fails; delTag1 cuts the block off.
 */
#include "Tag1.h"

#include "FileMode.h"
#include "Genres.h"
#include "LibraryState.h"
#include "TagFile.h"

#include <algorithm>
#include <cstring>

namespace ormlet {

namespace {

// Copies a NUL-padded field: up to its first NUL, optionally without trailing blanks.
template <size_t N>
void readField(const uint8_t* field, size_t width, ShortText<N>& text, bool trimBlanks) {
    // Copies until a NUL or the field's width. The trim then runs over the copied bytes, so "AB  "
    // gives Len 2.
    size_t n = 0;
    while (n < width && field[n] != 0) {
        text.Chars[n] = field[n];
        ++n;
    }
    if (trimBlanks)
        while (n > 0 && text.Chars[n - 1] == ' ')
            --n;
    text.Len = uint8_t(n);
}

// At most N bytes go in, so a Len above N is capped. The field's other bytes keep the zeros
// buildTag1 wrote first.
template <size_t N> void writeField(const ShortText<N>& text, uint8_t* field) {
    std::memcpy(field, text.Chars, std::min<size_t>(text.Len, N));
}

} // namespace

void clearTag1(TTag1Rec& tag) {
    tag.Title.Len = 0;
    tag.Artist.Len = 0;
    tag.Album.Len = 0;
    tag.Year.Len = 0;
    tag.Comment.Len = 0;
    tag.Genre = kDefaultGenre;
}

bool parseTag1(const uint8_t* block, TTag1Rec& tag) {
    if (std::memcmp(block, "TAG", 3) != 0)
        return false;
    readField(block + 3, 30, tag.Title, true);
    readField(block + 33, 30, tag.Artist, true);
    readField(block + 63, 30, tag.Album, true);
    readField(block + 93, 4, tag.Year, false);
    // The comment field spans bytes 97 to 126. In a v1.1 block the NUL at byte 125 ends it; in a
    // v1.0 block it may take all 30 bytes.
    readField(block + 97, 30, tag.Comment, true);
    // After the comment: the track byte holds block byte 126 whatever the trim did.
    tag.Track = block[126];
    tag.Genre = block[127];
    return true;
}

void buildTag1(const TTag1Rec& tag, uint8_t* block, const uint8_t* stored) {
    std::memset(block, 0, kTag1Size);
    std::memcpy(block, "TAG", 3);
    writeField(tag.Title, block + 3);
    writeField(tag.Artist, block + 33);
    writeField(tag.Album, block + 63);
    writeField(tag.Year, block + 93);
    // Example: the stored byte 125 is 'x', byte 126 is a blank, and the record's track is that
    // blank. Bytes 97 to 125 become blanks, then the comment and byte 126 go in, so the comment
    // stays blank-padded over 30 bytes.
    const bool version10 = stored && std::memcmp(stored, "TAG", 3) == 0 && stored[125] != 0 &&
                           stored[126] == tag.Track;
    if (version10)
        std::memset(block + 97, ' ', 29);
    writeField(tag.Comment, block + 97);
    // Written after the comment, so it replaces a comment's 30th byte.
    block[126] = tag.Track;
    block[127] = tag.Genre;
}

TTagStatus getTag1(const char* path, TTag1Rec& tag) {
    TagFile file;
    if (file.open(path, TagFile::Access::Read) != tsOk)
        return tsOpenFailed;
    if (file.tooShort())
        return tsTooShort;
    if (file.size() < kTag1Size) {
        clearTag1(tag);
        return tsNoTag;
    }
    uint8_t block[kTag1Size];
    if (!file.readAt(file.size() - kTag1Size, block, kTag1Size))
        return tsOpenFailed;
    file.close();
    clearTag1(tag);
    return parseTag1(block, tag) ? tsOk : tsNoTag;
}

TTagStatus setTag1(const char* path, const TTag1Rec& tag) {
    WriterGuard guard;
    if (!guard.acquired())
        return tsWriteFailed;
    TTag1Rec present{};
    const TTagStatus found = getTag1(path, present);
    if (found == tsOpenFailed || found == tsTooShort)
        return found;

    ScopedWritableMode writable(path);
    TagFile file;
    if (file.open(path, TagFile::Access::ReadWrite) != tsOk)
        return tsWriteFailed;
    if (file.tooShort())
        return tsTooShort;
    // The file may have shrunk since the tag was read; never write before its start.
    if (found == tsOk && file.size() < kTag1Size)
        return tsWriteFailed;
    const bool append = found == tsNoTag;
    // A 5000-byte file that holds a tag gets the block at 4872; a file without one gets it at
    // 5000.
    const uint64_t at = append ? file.size() : file.size() - kTag1Size;
    uint8_t stored[kTag1Size];
    // The old block feeds buildTag1, and a failed write puts it back.
    if (!append && !file.readAt(at, stored, kTag1Size))
        return tsOpenFailed;
    if (at + kTag1Size > fileSizeLimit())
        return tsWriteFailed;
    uint8_t block[kTag1Size];
    buildTag1(tag, block, append ? nullptr : stored);
    if (file.writeAt(at, block, kTag1Size))
        return tsOk;
    // A write cut short (a full disk) leaves the file as it was: an appended block is cut off
    // again, an overwritten one gets its old bytes back.
    if (append)
        file.truncate(at);
    else
        file.writeAt(at, stored, kTag1Size);
    return tsWriteFailed;
}

TTagStatus delTag1(const char* path) {
    WriterGuard guard;
    if (!guard.acquired())
        return tsWriteFailed;
    TTag1Rec present{};
    const TTagStatus found = getTag1(path, present);
    if (found == tsNoTag)
        return tsOk;
    if (found != tsOk)
        return found;

    ScopedWritableMode writable(path);
    TagFile file;
    // The size is checked again, since the file may have shrunk after getTag1 and size() -
    // kTag1Size must not wrap.
    if (file.open(path, TagFile::Access::ReadWrite) != tsOk || file.size() < kTag1Size)
        return tsWriteFailed;
    return file.truncate(file.size() - kTag1Size) ? tsOk : tsWriteFailed;
}

} // namespace ormlet
