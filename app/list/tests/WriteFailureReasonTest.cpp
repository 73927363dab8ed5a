// Why a tag write was refused, found from real causes: the tag library refuses, and the reason
// is looked for as the save does it afterwards. A small file system that is full or read-only,
// and files the program's user may not write (in a child as an unprivileged user, since the
// tests run as root).
#include "list/WriteFailureReason.h"
#include "testsupport/SmallFileSystem.h"
#include "testsupport/TagFiles.h"

#include "UnprivilegedChild.h"

#include "Ormlet.h"
#include "PathBytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kNoRoom = u"Na disku nie je dosť miesta."_s;
const QString kReadOnly = u"Súborový systém je len na čítanie."_s;
const QString kNoFileRights = u"Nemáte oprávnenie zapisovať do tohto súboru."_s;
const QString kNoFolderRights = u"Nemáte oprávnenie zapisovať do priečinka, v ktorom súbor je."_s;

QByteArray pathOf(const QString& path) {
    return platform::encodePath(path);
}

// A new title in the file's ID3v2 tag, or a new ID3v1 tag: what the library answers.
TTagStatus writeTag2(const QString& path) {
    TTag2Rec record{};
    TTag2Rec* pointer = &record;
    tagfiles::put(record.Title, u"Nový"_s);
    return SetTAG2(pathOf(path).constData(), &pointer);
}

TTagStatus writeTag1(const QString& path) {
    TTag1Rec record{};
    TTag1Rec* pointer = &record;
    tagfiles::put(record.Title, u"Nový"_s);
    return SetTAG1(pathOf(path).constData(), &pointer);
}

// A song of 64 KiB with an ID3v2 tag and no ID3v1 tag.
QString song(const QString& path) {
    tagfiles::writeMp3(path, 64 * 1024);
    tagfiles::Tag2 tag;
    tag.title = u"Starý"_s;
    tagfiles::writeTag2(path, tag);
    return path;
}

class SmallFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk_.mounted())
            GTEST_SKIP() << disk_.why().toStdString();
    }

    QString file(const QString& name) const { return disk_.file(name); }

    SmallFileSystem disk_;
};

TEST_F(SmallFileSystemTest, AFullDiskIsNamed) {
    const QString path = song(file(u"a.mp3"_s));
    // Whole pages of audio without tags: the new ID3v1 tag needs a page more.
    const QString bare = file(u"bare.mp3"_s);
    tagfiles::writeMp3(bare, 16 * 4096);
    disk_.fill();
    const QByteArray before = tagfiles::readFile(path);
    const QByteArray bareBefore = tagfiles::readFile(bare);

    // The ID3v2 rewrite needs a whole copy; the ID3v1 tag its 128 bytes at the end.
    const TTagStatus rewrite = writeTag2(path);
    EXPECT_NE(rewrite, tsOk);
    EXPECT_EQ(WriteFailureReason(path, 2, rewrite), kNoRoom);
    const TTagStatus append = writeTag1(bare);
    EXPECT_NE(append, tsOk);
    EXPECT_EQ(WriteFailureReason(bare, 1, append), kNoRoom);
    EXPECT_EQ(tagfiles::readFile(path), before);
    EXPECT_EQ(tagfiles::readFile(bare), bareBefore);
}

TEST_F(SmallFileSystemTest, AReadOnlyFileSystemIsNamed) {
    const QString path = song(file(u"a.mp3"_s));
    disk_.remountReadOnly();
    for (const int version : {1, 2}) {
        const TTagStatus status = version == 1 ? writeTag1(path) : writeTag2(path);
        EXPECT_NE(status, tsOk) << version;
        EXPECT_EQ(WriteFailureReason(path, version, status), kReadOnly) << version;
    }
}

// Files of another user, and a folder of another user, as an unprivileged user meets them.
TEST(WriteFailureRightsTest, WhatTheUserMayNotWriteIsNamed) {
    if (std::string why; !unprivileged::available(&why))
        GTEST_SKIP() << why;
    if (!unprivileged::runningAsRoot())
        GTEST_SKIP() << "files of another user can be made only when the tests run as root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(pathOf(dir.path()).constData(), 0755), 0);
    // The user's own folder, with another user's file in it.
    const QString ownFolder = dir.filePath(u"own"_s);
    ASSERT_TRUE(QDir().mkpath(ownFolder));
    unprivileged::giveToChild(pathOf(ownFolder).toStdString());
    const QString othersFile = song(ownFolder + u"/others.mp3"_s);
    // Another user's folder, with the user's own file in it.
    const QString othersFolder = dir.filePath(u"others"_s);
    ASSERT_TRUE(QDir().mkpath(othersFolder));
    ASSERT_EQ(::chmod(pathOf(othersFolder).constData(), 0755), 0);
    const QString ownFile = song(othersFolder + u"/own.mp3"_s);
    unprivileged::giveToChild(pathOf(ownFile).toStdString());

    EXPECT_TRUE(unprivileged::runAsChild([&] {
        const struct {
            const QString& path;
            int version;
            const QString& reason;
        } cases[] = {
            {othersFile, 2, kNoFileRights},
            {othersFile, 1, kNoFileRights},
            // The rewrite's new file cannot be made beside the old one.
            {ownFile, 2, kNoFolderRights},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.path.toStdString() << " v" << c.version);
            const TTagStatus status = c.version == 1 ? writeTag1(c.path) : writeTag2(c.path);
            EXPECT_NE(status, tsOk);
            EXPECT_EQ(WriteFailureReason(c.path, c.version, status), c.reason);
        }
    }));
}

} // namespace
