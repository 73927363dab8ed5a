#include "support/Songs.h"

#include "Tag1.h"
#include "Tag2Reader.h"
#include "Tag2Writer.h"

#include "Cp1250.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace songs {

namespace {

// Audio frames: an MPEG header, then the content padded out, so that the tag library finds
// no tag in them.
QByteArray audio(const QByteArray& content) {
    QByteArray bytes("\xFF\xFB\x90\x64", 4);
    bytes += content;
    bytes += QByteArray(2048 - bytes.size() % 2048, '\x55');
    return bytes;
}

} // namespace

void writeMp3(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(audio(content));
}

QByteArray audioOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    const QByteArray bytes = f.readAll();
    const qsizetype start = bytes.indexOf(QByteArray("\xFF\xFB\x90\x64", 4));
    if (start < 0)
        return "<no audio>";
    const qsizetype end = bytes.indexOf('\x55', start + 4);
    return bytes.mid(start + 4, end - start - 4);
}

template <size_t N> void put(ShortText<N>& field, const QString& value) {
    const std::string bytes = cp1250::encode(value.toStdU16String());
    field.Len = uint8_t(std::min(bytes.size(), N));
    std::copy_n(bytes.begin(), field.Len, field.Chars);
}

template <size_t N> QString text(const ShortText<N>& field) {
    return QString::fromStdU16String(
        cp1250::decode(std::string(reinterpret_cast<const char*>(field.Chars), field.Len)));
}

template void put(ShortText<4>&, const QString&);
template void put(ShortText<30>&, const QString&);
template void put(ShortText<255>&, const QString&);
template QString text(const ShortText<4>&);
template QString text(const ShortText<30>&);
template QString text(const ShortText<255>&);

void writeTag1(const QString& path, const TTag1Rec& tag) {
    ASSERT_EQ(ormlet::setTag1(QFile::encodeName(path).constData(), tag), tsOk);
}

void writeTag1(const QString& path, const Tag1& tag) {
    TTag1Rec record{};
    put(record.Title, tag.title);
    put(record.Artist, tag.artist);
    put(record.Album, tag.album);
    put(record.Year, tag.year);
    put(record.Comment, tag.comment);
    if (tag.track)
        record.Track = tag.track;
    record.Genre = tag.genre;
    writeTag1(path, record);
}

void writeTag2(const QString& path, const Tag2& tag) {
    const auto record = std::make_unique<TTag2Rec>();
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
    ASSERT_EQ(ormlet::setTag2(QFile::encodeName(path).constData(), *record), tsOk);
}

TTag1Rec readTag1(const QString& path) {
    TTag1Rec tag{};
    EXPECT_EQ(ormlet::getTag1(QFile::encodeName(path).constData(), tag), tsOk);
    return tag;
}

TTag2Rec readTag2(const QString& path) {
    TTag2Rec tag{};
    EXPECT_EQ(ormlet::getTag2(QFile::encodeName(path).constData(), tag), tsOk);
    return tag;
}

} // namespace songs
