#include "testsupport/TagFiles.h"

#include "Bstr.h"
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
    while (data.size() < bytes)
        data += frame;
    data.truncate(bytes);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(data);
}

template <size_t N> void put(ShortText<N>& field, const QString& text) {
    const std::string bytes = cp1250::encode(text.toStdU16String());
    field.Len = uint8_t(std::min(N, bytes.size()));
    std::memcpy(field.Chars, bytes.data(), field.Len);
}

template <size_t N> QString text(const ShortText<N>& field) {
    return QString::fromStdU16String(cp1250::decode(std::string_view(
        reinterpret_cast<const char*>(field.Chars), std::min<size_t>(field.Len, N))));
}

template void put(ShortText<4>&, const QString&);
template void put(ShortText<30>&, const QString&);
template void put(ShortText<255>&, const QString&);
template QString text(const ShortText<4>&);
template QString text(const ShortText<30>&);
template QString text(const ShortText<255>&);

QString genreName(uint8_t number) {
    bstr::Owned name;
    GetGenre(name.out(), number);
    return QString::fromStdU16String(name.toU16());
}

uint8_t genreNumber(const QString& name) {
    const bstr::Owned text(name.toStdU16String());
    return FindGenre(text.get());
}

void writeTag1(const QString& path, const Tag1& tag) {
    auto record = std::make_unique<TTag1Rec>();
    std::memset(record.get(), 0, sizeof(TTag1Rec));
    put(record->Title, tag.title);
    put(record->Artist, tag.artist);
    put(record->Album, tag.album);
    put(record->Year, tag.year);
    put(record->Comment, tag.comment);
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

namespace {

QString valueOf(const Fields& fields, TagField field) {
    const auto at = fields.find(field);
    return at == fields.end() ? QString() : at->second;
}

} // namespace

Tag1 tag1Of(const Fields& fields) {
    Tag1 tag;
    tag.title = valueOf(fields, TagField::Title);
    tag.artist = valueOf(fields, TagField::Artist);
    tag.album = valueOf(fields, TagField::Album);
    tag.year = valueOf(fields, TagField::Year);
    tag.comment = valueOf(fields, TagField::Comment);
    if (fields.count(TagField::Track))
        tag.track = uint8_t(valueOf(fields, TagField::Track).toInt());
    if (fields.count(TagField::Genre))
        tag.genre = genreNumber(valueOf(fields, TagField::Genre));
    return tag;
}

Tag2 tag2Of(const Fields& fields) {
    Tag2 tag;
    tag.title = valueOf(fields, TagField::Title);
    tag.artist = valueOf(fields, TagField::Artist);
    tag.album = valueOf(fields, TagField::Album);
    tag.year = valueOf(fields, TagField::Year);
    tag.comment = valueOf(fields, TagField::Comment);
    tag.genre = valueOf(fields, TagField::Genre);
    tag.composer = valueOf(fields, TagField::Composer);
    tag.origArtist = valueOf(fields, TagField::OrigArtist);
    tag.copyright = valueOf(fields, TagField::Copyright);
    tag.url = valueOf(fields, TagField::Url);
    tag.encoder = valueOf(fields, TagField::Encoder);
    tag.track = valueOf(fields, TagField::Track);
    return tag;
}

Fields fieldsOf(const TTag1Rec& tag) {
    return {
        {TagField::Title, text(tag.Title)},
        {TagField::Artist, text(tag.Artist)},
        {TagField::Album, text(tag.Album)},
        {TagField::Year, text(tag.Year)},
        {TagField::Comment, text(tag.Comment)},
        {TagField::Genre, genreName(tag.Genre)},
        {TagField::Track, QString::number(tag.Track)},
    };
}

Fields fieldsOf(const TTag2Rec& tag) {
    return {
        {TagField::Title, text(tag.Title)},         {TagField::Artist, text(tag.Artist)},
        {TagField::Album, text(tag.Album)},         {TagField::Year, text(tag.Year)},
        {TagField::Comment, text(tag.Comment)},     {TagField::Genre, text(tag.Genre)},
        {TagField::Composer, text(tag.Composer)},   {TagField::OrigArtist, text(tag.OrigArtist)},
        {TagField::Copyright, text(tag.Copyright)}, {TagField::Url, text(tag.Url)},
        {TagField::Encoder, text(tag.Encoder)},     {TagField::Track, text(tag.Track)},
    };
}

} // namespace tagfiles
