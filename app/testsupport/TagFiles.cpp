/*
 * Builds and inspects MP3 test files without the program's windows. Raw bytes go through
 * std::fstream on the platform-encoded path. Tags are written and read with the tag library's
 * SetTAG1/SetTAG2 calls and its genre table. Foreign ID3v2 tags come from a python3 run of mutagen
 * or from bytes put together here. tag1Of and tag2Of turn a test's Fields map into tag texts, and
 * fieldsOf turns records read back into a Fields map, so a test can compare what the panel was
 * given with what landed in the file. The writers fail the current test through gtest assertions
 * instead of returning errors.
 */
#include "testsupport/TagFiles.h"

#include "Bstr.h"
#include "Ormlet.h"
#include "PathBytes.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace tagfiles {

bool addSecondName(const QString& file, const QString& name, SecondName kind) {
    if (kind == SecondName::Symlink)
        return QFile::link(file, name);
    // A hard link goes through POSIX link() on the encoded names; it returns 0 on success and
    // fails when the name already exists or the paths lie on different file systems.
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(name).constData()) == 0;
}

void writeMp3(const QString& path, int bytes) {
    QByteArray data;
    // A run of MPEG-1 layer III frame headers (128 kbit/s, 44.1 kHz) padded with silence.
    const QByteArray frame = QByteArray::fromHex("fffb9000") + QByteArray(413, '\0');
    // Whole frames of 417 bytes (4 header bytes plus 413 zeros) are appended until the size is
    // reached, and then the excess is cut: 4096 bytes take 10 frames, 4170 bytes, truncated by 74.
    while (data.size() < bytes)
        data += frame;
    data.truncate(bytes);
    writeFile(path, data);
}

void writeFile(const QString& path, const QByteArray& data) {
    std::ofstream out(platform::encodePath(path).toStdString(), std::ios::binary | std::ios::trunc);
    out.write(data.constData(), data.size());
    // The stream truncates an existing file, and a failed open also leaves it not good, so an
    // unwritable path fails the test here with the path in the message.
    ASSERT_TRUE(out.good()) << path.toStdString();
}

QByteArray readFile(const QString& path) {
    std::ifstream in(platform::encodePath(path).toStdString(), std::ios::binary);
    // An unreadable file gives the text "<missing>" rather than an empty array, so a test can tell
    // it from a file that exists but is empty.
    if (!in)
        return QByteArrayLiteral("<missing>");
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return QByteArray::fromStdString(data);
}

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
    TTag1Rec record = tagrecords::record1Of(tag);
    TTag1Rec* pointer = &record;
    // SetTAG1 takes a pointer to a pointer to the record; anything but tsOk fails the test and
    // returns from this helper.
    ASSERT_EQ(SetTAG1(platform::encodePath(path).constData(), &pointer), tsOk)
        << path.toStdString();
}

void writeTag2(const QString& path, const Tag2& tag) {
    TTag2Rec record = tagrecords::record2Of(tag);
    TTag2Rec* pointer = &record;
    ASSERT_EQ(SetTAG2(platform::encodePath(path).constData(), &pointer), tsOk)
        << path.toStdString();
}

namespace {

// An ID3v2 header of the given major version around the frames.
QByteArray id3v2(char major, const QByteArray& frames) {
    const qsizetype size = frames.size();
    QByteArray header("ID3", 3);
    header += major;
    header += QByteArray(2, '\0');
    // The ID3v2 synchsafe size follows "ID3", the major version, and a zero revision and flag
    // byte: seven bits per byte, highest group first, so 20 bytes of frames give 0, 0, 0, 20, and
    // 200 give 0, 0, 1, 72.
    for (int shift : {21, 14, 7, 0})
        header += char((size >> shift) & 0x7F);
    return header + frames;
}

} // namespace

void writeForeignTag(const QString& path, ForeignTag tag) {
    if (tag == ForeignTag::Mutagen24) {
        QProcess mutagen;
        // The script goes to python3 through -c and the path becomes sys.argv[1]; mutagen saves a
        // version 2.4 tag with one title frame into the file.
        mutagen.start(QStringLiteral(MELVORA_PYTHON3),
                      {QStringLiteral("-c"),
                       QStringLiteral("import sys\n"
                                      "from mutagen.id3 import ID3, TIT2\n"
                                      "tags = ID3()\n"
                                      "tags.add(TIT2(encoding=3, text=['New version']))\n"
                                      "tags.save(sys.argv[1], v2_version=4)\n"),
                       path});
        // Three conditions fail the test: no finish within 30 seconds, a non-zero exit (its error
        // output is shown), or a file that does not begin with "ID3" and major version 4.
        ASSERT_TRUE(mutagen.waitForFinished(30000)) << "python3 with mutagen did not run";
        ASSERT_EQ(mutagen.exitCode(), 0) << mutagen.readAllStandardError().toStdString();
        ASSERT_TRUE(readFile(path).startsWith(QByteArray("ID3\x04", 4))) << path.toStdString();
        return;
    }
    const QByteArray frames =
        tag == ForeignTag::Version22
            ? QByteArray("TT2\x00\x00\x06\x00Title", 12)
            // The frame says 256 bytes, the tag holds 20.
            : QByteArray("TIT2\x00\x00\x01\x00\x00\x00\x00Title", 16) + QByteArray(4, '\0');
    // The hand-made tag of major version 2 or 3 is put in front of what the file already holds, so
    // the audio stays after it.
    writeFile(path, id3v2(tag == ForeignTag::Version22 ? 2 : 3, frames) + readFile(path));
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
    // Track and genre are set only when the map has them, otherwise Tag1's own values stay. The
    // track text goes through toInt and a cast to one byte, so non-numeric text gives 0 and "300"
    // gives 44.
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

// Each of the seven ID3v1 fields is always in the result, the genre number turned back into its
// name through the library's table and the track in decimal, so track 0 reads "0".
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

// All twelve ID3v2 fields come back as plain texts, empty ones included, with no conversion of
// track or genre.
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
