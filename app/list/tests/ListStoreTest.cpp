// The list store as the only writer of the listed paths, without a window.
#include "list/FileListModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ListStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.setColumns({{u"Názov"_s, 100, Qt::AlignLeft, false}, {{}, 0, Qt::AlignLeft, true}});
    }

    // Appends the paths and gives each a line, as a load does; returns the range appended.
    std::pair<int, int> listed(const QStringList& paths) {
        const auto range = list.appendEntries(paths);
        for (int entry = range.first; entry <= range.second; ++entry)
            list.addLine({list.entry(entry), QString::number(entry)}, 0);
        return range;
    }

    QStringList linePaths() const {
        QStringList paths;
        for (int line = 0; line < list.lineCount(); ++line)
            paths << list.fileNameOf(line);
        return paths;
    }

    FileListModel list;
};

TEST_F(ListStoreTest, AppendingGivesTheRangeToLoadAndEmptyingTakesEverything) {
    EXPECT_EQ(listed({u"/m/a.mp3"_s, u"/m/b.mp3"_s}), std::pair(0, 1));
    EXPECT_EQ(list.appendEntries({u"/m/c.mp3"_s}), std::pair(2, 2));
    EXPECT_EQ(list.appendEntries({}), std::pair(3, 2)); // nothing to load
    EXPECT_EQ(list.entryCount(), 3);
    EXPECT_EQ(list.entry(2), u"/m/c.mp3"_s);
    EXPECT_EQ(list.entry(3), QString());
    list.clearList();
    EXPECT_EQ(list.entryCount(), 0);
    EXPECT_EQ(list.lineCount(), 0);
}

TEST_F(ListStoreTest, RenamingFollowsEveryEntryOfThePath) {
    listed({u"/m/a.mp3"_s, u"/m/b.mp3"_s, u"/m/a.mp3"_s});
    EXPECT_EQ(list.renameEntries(u"/m/a.mp3"_s, u"/n/a.mp3"_s), (QList<int>{0, 2}));
    EXPECT_EQ(linePaths(), (QStringList{u"/n/a.mp3"_s, u"/m/b.mp3"_s, u"/n/a.mp3"_s}));
    // Only the same letter case is the same file.
    EXPECT_TRUE(list.renameEntries(u"/M/B.MP3"_s, u"/x"_s).isEmpty());
}

TEST_F(ListStoreTest, RemovingAnEntryKeepsEveryOtherLineOnItsFile) {
    listed({u"/m/a.mp3"_s, u"/m/b.mp3"_s});
    list.appendEntries({u"/m/unread.mp3"_s}); // listed without a line
    listed({u"/m/c.mp3"_s});
    list.removeEntry(2);
    EXPECT_EQ(list.entries(), (QStringList{u"/m/a.mp3"_s, u"/m/b.mp3"_s, u"/m/c.mp3"_s}));
    EXPECT_EQ(linePaths(), (QStringList{u"/m/a.mp3"_s, u"/m/b.mp3"_s, u"/m/c.mp3"_s}));
    list.removeEntry(0);
    EXPECT_EQ(linePaths(), (QStringList{u"/m/b.mp3"_s, u"/m/c.mp3"_s}));
    list.removeEntry(7);
    EXPECT_EQ(list.entryCount(), 2);
}

TEST_F(ListStoreTest, SelectedPathsComeInListOrderWithoutWhatAListTextCannotCarry) {
    listed({u"/m/a.mp3"_s, u"/m/x\nvictim.mp3"_s, u"/m/b.mp3"_s, u"/m/y\r.mp3"_s, u"/m/c.mp3"_s});
    list.addLine({u"no file"_s, u"not a number"_s}, 0);
    EXPECT_EQ(list.pathsOfLines({4, 0, 1, 3, 2, 0, 5, 42}),
              (QStringList{u"/m/a.mp3"_s, u"/m/b.mp3"_s, u"/m/c.mp3"_s}));
    // The order is the list's, after a sort too.
    list.sortLines(
        [this](int a, int b) { return -list.cellText(a, 0).compare(list.cellText(b, 0)); });
    EXPECT_EQ(list.pathsOfLines({0, 1, 2, 3, 4}).first(), u"/m/c.mp3"_s);
    EXPECT_TRUE(list.pathsOfLines({}).isEmpty());
}

// The lines of one file (a song under several names), counted from the first question on: the
// count and the lines stay right through every change of the lines after it.
TEST_F(ListStoreTest, TheLinesOfAFileStayKnownThroughEveryChangeOfTheLines) {
    const sys::FileId song{1, 10};
    const sys::FileId other{1, 11};
    const sys::FileId elsewhere{2, 10}; // the same inode on another device
    const auto add = [&](const QString& path, const sys::FileId& file) {
        const int entry = list.appendEntries({path}).first;
        LineCells::Builder cells;
        cells.addText(path);
        list.addLine(cells.take(), entry, 0, file);
    };
    const auto linesOf = [&](const sys::FileId& file) {
        const QList<int> lines = list.linesOfFile(file);
        EXPECT_EQ(list.lineCountOfFile(file), lines.size());
        return lines;
    };
    add(u"/m/song.mp3"_s, song);
    add(u"/m/other.mp3"_s, other);
    add(u"/m/link.mp3"_s, song);
    add(u"/n/song.mp3"_s, elsewhere);
    EXPECT_EQ(linesOf(song), (QList<int>{0, 2}));
    EXPECT_EQ(linesOf(elsewhere), QList<int>{3});
    EXPECT_EQ(linesOf(sys::FileId()), QList<int>{}); // no file known

    add(u"/m/hard.mp3"_s, song);
    EXPECT_EQ(linesOf(song), (QList<int>{0, 2, 4}));
    list.removeLineAndEntry(0);
    EXPECT_EQ(linesOf(song), (QList<int>{1, 3}));
    // A rewrite gave the file of a name a new inode.
    list.setFileId(1, other);
    EXPECT_EQ(linesOf(song), QList<int>{3});
    EXPECT_EQ(linesOf(other), (QList<int>{0, 1}));
    // Sorted by path: the lines move, the files stay theirs.
    list.sortLines([&](int a, int b) { return list.fileNameOf(a).compare(list.fileNameOf(b)); });
    EXPECT_EQ(linePaths(), (QStringList{u"/m/hard.mp3"_s, u"/m/link.mp3"_s, u"/m/other.mp3"_s,
                                        u"/n/song.mp3"_s}));
    EXPECT_EQ(linesOf(other), (QList<int>{1, 2}));
    EXPECT_EQ(linesOf(song), QList<int>{0});
    // A cell rewritten as text keeps the line's file.
    list.setCellText(0, 0, u"x"_s);
    EXPECT_EQ(linesOf(song), QList<int>{0});
    list.clearLines();
    EXPECT_EQ(linesOf(song), QList<int>{});
    add(u"/m/again.mp3"_s, song);
    EXPECT_EQ(linesOf(song), QList<int>{0});
}

} // namespace
