// The column table's check and the columns it gives, without a window.
#include "list/ColumnTable.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(ColumnTableTest, TheDefaultTableHasEveryKindOnceAndTheSizeOnTheRight) {
    const ColumnTableLines table = DefaultColumnTable();
    ASSERT_EQ(table.size(), 14);
    EXPECT_EQ(table[0], (QStringList{u"1"_s, u"150"_s, u"0"_s, u"1"_s}));
    EXPECT_EQ(table[12], (QStringList{u"13"_s, u"70"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(table[13], (QStringList{u"14"_s, u"300"_s, u"0"_s, u"1"_s}));
    EXPECT_EQ(CheckColumnTable(table), table);
}

TEST(ColumnTableTest, CellsOutOfRangeAreRepairedAndADamagedTableRebuilt) {
    ColumnTableLines repaired = DefaultColumnTable();
    repaired[3][ccWidth] = u"9"_s;   // -> the width of position 3
    repaired[4][ccAlign] = u"3"_s;   // -> left
    repaired[5][ccVisible] = u"2"_s; // -> visible
    repaired[6][ccVisible] = u"0"_s; // hidden stays hidden
    repaired[7].append(u"extra"_s);  // a fifth cell is kept
    ColumnTableLines expected = repaired;
    expected[3][ccWidth] = u"150"_s;
    expected[4][ccAlign] = u"0"_s;
    expected[5][ccVisible] = u"1"_s;
    EXPECT_EQ(CheckColumnTable(repaired), expected);

    ColumnTableLines kindOutside = DefaultColumnTable();
    kindOutside[2][ccKind] = u"15"_s;
    ColumnTableLines shortLine = DefaultColumnTable();
    shortLine[1].removeLast();
    for (const ColumnTableLines& damaged :
         {kindOutside, shortLine, DefaultColumnTable().mid(1), ColumnTableLines{}})
        EXPECT_EQ(CheckColumnTable(damaged), DefaultColumnTable());
}

TEST(ColumnTableTest, TheListShowsTheVisibleLinesInTableOrderAndTheFileIndexLast) {
    ColumnTableLines table = DefaultColumnTable();
    table.move(13, 0);             // the file name first
    table[1][ccVisible] = u"0"_s;  // the title hidden
    table[2][ccAlign] = u"1"_s;    // the artist centred
    table[3][ccWidth] = u"wide"_s; // the album at its default width
    const QList<FileListModel::Column> columns = ListColumns(table, TagFieldWidths);
    ASSERT_EQ(columns.size(), 14);
    EXPECT_EQ(columns[0].caption, u"Názov súboru"_s);
    EXPECT_EQ(columns[1].caption, u"Interpret"_s);
    EXPECT_EQ(columns[1].alignment, Qt::AlignHCenter);
    EXPECT_EQ(columns[2].caption, u"Album"_s);
    EXPECT_EQ(columns[2].width, 100);
    EXPECT_TRUE(columns.last().hidden);
    EXPECT_TRUE(columns.last().caption.isEmpty());
}

// The defaults grow with the font and the size's to its widest value; the table's design
// number stands for the default both ways, and every other width is the user's.
TEST(ColumnTableTest, DefaultWidthsFollowTheFontAndTheDesignsNumberStandsForThem) {
    const auto narrowCells = [](const QString&) { return 10; };
    EXPECT_EQ(MeasuredColumnWidths(1.0, narrowCells), TagFieldWidths);
    const ColumnWidths doubled = MeasuredColumnWidths(2.0, narrowCells);
    EXPECT_EQ(doubled[0], 300);
    EXPECT_EQ(doubled[13], 600);
    QString measured;
    const ColumnWidths wideSize = MeasuredColumnWidths(1.0, [&](const QString& text) {
        measured = text;
        return 123;
    });
    EXPECT_EQ(measured, u"2\u00a0147\u00a0483\u00a0647"_s);
    EXPECT_EQ(wideSize[12], 123);
    EXPECT_EQ(wideSize[11], 40);

    const int size = int(TagField::Size);
    ColumnWidths defaults = TagFieldWidths;
    defaults[size - 1] = 94;
    const struct {
        QString cell;
        int shown;
    } cells[] = {{u"70"_s, 94}, {u"55"_s, 55}, {u"94"_s, 94}, {u"x"_s, 94}};
    for (const auto& c : cells)
        EXPECT_EQ(ShownColumnWidth(size, c.cell, defaults), c.shown) << c.cell.toStdString();
    EXPECT_EQ(StoredColumnWidth(size, 94, defaults), u"70"_s);
    EXPECT_EQ(StoredColumnWidth(size, 95, defaults), u"95"_s);
    EXPECT_EQ(StoredColumnWidth(size, 70, defaults), u"70"_s);
}

} // namespace
