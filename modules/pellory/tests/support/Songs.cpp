/*
 * Writes and reads small MP3 files for the module's tests. The audio is a fixed header followed by
 * the caller's content, padded with filler bytes, and audioOf recovers that content. Tags are
 * written and read through the tag library core, and any status other than tsOk fails the test.
 */
#include "support/Songs.h"

#include "Tag1.h"
#include "Tag2Reader.h"
#include "Tag2Writer.h"

#include <QFile>

#include <gtest/gtest.h>

namespace songs {

namespace {

// Audio frames: an MPEG header, then the content padded out, so that the tag library finds
// no tag in them.
QByteArray audio(const QByteArray& content) {
    QByteArray bytes("\xFF\xFB\x90\x64", 4);
    bytes += content;
    // Pads to the next multiple of 2048 and adds a whole block when the size already is one:
    // "audio" gives 4+5=9 bytes and 2039 bytes of padding.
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
    // Returns the bytes between the header and the first filler byte after it.
    const qsizetype start = bytes.indexOf(QByteArray("\xFF\xFB\x90\x64", 4));
    if (start < 0)
        return "<no audio>";
    const qsizetype end = bytes.indexOf('\x55', start + 4);
    return bytes.mid(start + 4, end - start - 4);
}

void writeTag1(const QString& path, const TTag1Rec& tag) {
    ASSERT_EQ(ormlet::setTag1(QFile::encodeName(path).constData(), tag), tsOk);
}

void writeTag1(const QString& path, const Tag1& tag) {
    writeTag1(path, tagrecords::record1Of(tag));
}

void writeTag2(const QString& path, const Tag2& tag) {
    TTag2Rec record = tagrecords::record2Of(tag);
    ASSERT_EQ(ormlet::setTag2(QFile::encodeName(path).constData(), record), tsOk);
}

TTag1Rec readTag1(const QString& path) {
    // Zero-initialised, so on a failed read the test gets an empty record along with the recorded
    // failure.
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
