// The sizes and ids a bulk load takes ahead of its tag reads, on a thread of their own.
#include "list/SizeLookahead.h"
#include "list/FileListModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SizeLookaheadTest : public ::testing::Test {
protected:
    // count files, the file of index i holding i bytes, appended to the list.
    QStringList files(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = dir.filePath(u"%1.mp3"_s.arg(i));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(i, 'x'));
            paths << path;
        }
        return paths;
    }

    // Waits until the thread has reached the entry (a regular file: it ends at -1 otherwise).
    static void reached(const SizeLookahead& sizes, int index, const QString& path) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return sizes.known(index, path).size >= 0; }));
    }

    QTemporaryDir dir;
    FileListModel list;
};

TEST_F(SizeLookaheadTest, RegularFilesGetTheirSizesAndEverythingElseIsLeftToTheCaller) {
    QStringList paths = files(40);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.mp3"_s));
    paths[3] = dir.filePath(u"folder.mp3"_s);
    paths[5] = dir.filePath(u"gone.mp3"_s);
    list.appendEntries({u"/before/the/range.mp3"_s});
    list.appendEntries(paths);
    const SizeLookahead sizes(list, 1, 40);
    reached(sizes, 40, paths.last());
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        const LineReader::Known known = sizes.known(i + 1, paths[i]);
        const bool regular = i != 3 && i != 5;
        EXPECT_EQ(known.size, regular ? i : -1);
        EXPECT_EQ(known.file,
                  regular ? *sys::idOf(QFile::encodeName(paths[i]).toStdString()) : sys::FileId());
    }
    // Outside the range, or an entry that no longer holds the path the thread measured.
    EXPECT_EQ(sizes.known(0, list.entry(0)).size, -1);
    EXPECT_EQ(sizes.known(41, paths.last()).size, -1);
    EXPECT_EQ(sizes.known(7, paths[7]).size, -1);
    list.renameEntries(paths[8], paths[9]);
    EXPECT_EQ(sizes.known(9, list.entry(9)).size, -1);
}

} // namespace
