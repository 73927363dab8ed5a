// The file commands' logic without a window: the job lists and the rename's new path.
#include "filecommands/FileJobLists.h"
#include "list/FileRename.h"
#include "list/ListText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(FileJobListsTest, EachFileGoesIntoTheFolderUnderItsOwnName) {
    const QStringList files = {u"/m/a.mp3"_s, u"/m/sub/b c.MP3"_s, u"/other/a.mp3"_s};
    for (const QString& folder : {u"/t"_s, u"/t/"_s}) {
        const FileJobLists lists = FileJobLists::IntoFolder(files, folder);
        EXPECT_EQ(lists.sources, files);
        EXPECT_EQ(lists.targets, (QStringList{u"/t/a.mp3"_s, u"/t/b c.MP3"_s, u"/t/a.mp3"_s}));
    }
    EXPECT_EQ(listtext::text({u"/m/a.mp3"_s, u"/m/b.mp3"_s}), u"/m/a.mp3\r\n/m/b.mp3\r\n"_s);
    EXPECT_EQ(listtext::text({}), QString());
}

TEST(FileJobListsTest, APathTheListTextCannotCarryIsLeftOut) {
    // Split at its line break, such a name would become two paths naming other files.
    const QStringList files = {u"/m/a.mp3"_s, u"/m/evil\n/m/a.mp3"_s, u"/m/x\r.mp3"_s, QString(),
                               u"/m/b.mp3"_s};
    const FileJobLists copy = FileJobLists::IntoFolder(files, u"/t"_s);
    EXPECT_EQ(copy.sources, (QStringList{u"/m/a.mp3"_s, u"/m/b.mp3"_s}));
    EXPECT_EQ(copy.targets, (QStringList{u"/t/a.mp3"_s, u"/t/b.mp3"_s}));
    const FileJobLists erase = FileJobLists::ToDelete(files);
    EXPECT_EQ(erase.sources, (QStringList{u"/m/a.mp3"_s, u"/m/b.mp3"_s}));
    EXPECT_TRUE(erase.targets.isEmpty());
    EXPECT_TRUE(FileJobLists::IntoFolder({u"/m/a.mp3"_s}, u"/t\n/"_s).sources.isEmpty());
}

// Files already in the target folder, by its own path or through a link to it, are left out of
// the job and named apart; a file of the same name from another folder still goes.
TEST(FileJobListsTest, FilesAlreadyInTheFolderAreNamedApart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString here = dir.filePath(u"here"_s);
    const QString other = dir.filePath(u"other"_s);
    ASSERT_TRUE(QDir().mkpath(here));
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(QFile::link(here, dir.filePath(u"link"_s)));
    const QStringList files = {here + u"/a.mp3"_s, other + u"/a.mp3"_s, here + u"/b.mp3"_s};
    for (const QString& file : files) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    for (const QString& folder : {here, dir.filePath(u"link/"_s)}) {
        SCOPED_TRACE(folder.toStdString());
        const FileJobLists lists = FileJobLists::IntoFolder(files, folder);
        EXPECT_EQ(lists.sources, QStringList{other + u"/a.mp3"_s});
        EXPECT_EQ(lists.alreadyThere, (QStringList{here + u"/a.mp3"_s, here + u"/b.mp3"_s}));
    }
    // Into the other folder: only its own file is there already.
    const FileJobLists lists = FileJobLists::IntoFolder(files, other);
    EXPECT_EQ(lists.sources, (QStringList{here + u"/a.mp3"_s, here + u"/b.mp3"_s}));
    EXPECT_EQ(lists.alreadyThere, QStringList{other + u"/a.mp3"_s});
}

TEST(RenamedPathTest, TheTypedNameGetsTheFoldersPlaceAndMp3) {
    const struct {
        const char* path;
        QString name;
        const char* expected; // empty: refused
    } cases[] = {
        {"/m/a.mp3", u"b"_s, "/m/b.mp3"},
        {"/m/x.wav", u"y"_s, "/m/y.mp3"},
        {"/m/a.mp3", u"b.mp3"_s, "/m/b.mp3.mp3"},
        {"/m/a.mp3", u"Čaj o piatej"_s, "/m/Čaj o piatej.mp3"},
        {"/m/a.mp3", u".."_s, "/m/...mp3"},
        {"/m/a.mp3", QString(), ""},
        {"/m/a.mp3", u"sub/b"_s, ""},
        {"/m/a.mp3", u"/etc/b"_s, ""},
        {"/m/a.mp3", u"b"_s + QChar(u'\0') + u"c"_s, ""},
        {"/m/a.mp3", u"b\nc"_s, ""},
        {"/m/a.mp3", u"b\rc"_s, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RenamedPath(QString::fromUtf8(c.path), c.name), QString::fromUtf8(c.expected))
            << c.path << " / " << c.name.toStdString();
    }
}

} // namespace
