/*
 * Builds small MP3 files for tests and writes tags into them through the library's
 * SetTAG1/SetTAG2. writeMp3 writes bare frame data. put stores text as CP1250 in a length-prefixed
 * field. writeTag1 and writeTag2 zero a record, fill it with put and pass it to the library,
 * failing the test on any status but tsOk.
 */
#include "support/TagFiles.h"

#include "Cp1250.h"
#include "Ormlet.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace tagfiles {

void writeMp3(const QString& path, int bytes) {
    QByteArray data;
    // A run of MPEG-1 layer III frame headers (128 kbit/s, 44.1 kHz) padded with silence.
    const QByteArray frame = QByteArray::fromHex("fffb9000") + QByteArray(413, '\0');
    // Whole 417-byte frames are appended until the data reaches `bytes`, then the last frame is
    // cut; for 4096 bytes that gives 9 full frames (3753 bytes) plus 343 bytes of a tenth.
    while (data.size() < bytes)
        data += frame;
    data.truncate(bytes);
    QFile file(path);
    // A fatal assertion here returns only from this helper, so the test itself keeps running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

template <size_t N> void put(ShortText<N>& field, const QString& text) {
    const std::string bytes = cp1250::encode(text.toStdU16String());
    // The cut counts encoded bytes: 40 bytes of text in a ShortText<30> keep only the first 30.
    field.Len = uint8_t(std::min(N, bytes.size()));
    std::memcpy(field.Chars, bytes.data(), field.Len);
}

// The template is defined only in this file, so other files can use just these three sizes.
template void put(ShortText<4>&, const QString&);
template void put(ShortText<30>&, const QString&);
template void put(ShortText<255>&, const QString&);

void writeTag1(const QString& path, const Tag1& tag) {
    auto record = std::make_unique<TTag1Rec>();
    std::memset(record.get(), 0, sizeof(TTag1Rec));
    put(record->Title, tag.title);
    put(record->Artist, tag.artist);
    put(record->Album, tag.album);
    put(record->Year, tag.year);
    put(record->Comment, tag.comment);
    // The track is stored only when the comment is under 29 characters; longer comments leave
    // Track at 0.
    if (tag.comment.size() < 29) {
        record->Comment.Len = std::min<uint8_t>(record->Comment.Len, 29);
        record->Track = tag.track;
    }
    record->Genre = tag.genre;
    TTag1Rec* pointer = record.get();
    ASSERT_EQ(SetTAG1(QFile::encodeName(path).constData(), &pointer), tsOk) << path.toStdString();
}

void writeTag2(const QString& path, const Tag2& tag) {
    auto record = std::make_unique<TTag2Rec>();
    std::memset(record.get(), 0, sizeof(TTag2Rec));
    put(record->Title, tag.title);
    put(record->Artist, tag.artist);
    put(record->Album, tag.album);
    put(record->Year, tag.year);
    put(record->Comment, tag.comment);
    put(record->Genre, tag.genre);
    put(record->Composer, tag.composer);
    put(record->OrigArtist, tag.origArtist);
    put(record->Copyright, tag.copyright);
    put(record->Url, tag.url);
    put(record->Encoder, tag.encoder);
    put(record->Track, tag.track);
    TTag2Rec* pointer = record.get();
    ASSERT_EQ(SetTAG2(QFile::encodeName(path).constData(), &pointer), tsOk) << path.toStdString();
}

} // namespace tagfiles
