#include "list/LineCells.h"
#include "list/FileListModel.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

// One line of every kind of cell: each comes back as it went in, whether the line stays in
// CP1250 or has to keep UTF-16.
TEST(LineCellsTest, CellsComeBackAsTheyWentIn) {
    const QString huge(70000, u'x'); // past what two-byte cell ends can reach
    struct Case {
        const char* what;
        QStringList cells;
        std::string cp1250; // cell 1 as the sort's bytes
    } cases[] = {
        {"plain", {u"Title"_s, u"Artist"_s, {}}, "Artist"},
        {"accents of the code page",
         {u"x"_s, u"Šťastie Ľúbica"_s},
         "\x8A\x9D"
         "astie \xBC\xFA"
         "bica"},
        {"a letter the code page lacks", {u"/hudba/x"_s, u"Ørsted ø"_s, u"Žáner"_s}, "?rsted ?"},
        {"a surrogate pair", {{}, u"a😀b"_s}, "a?b"},
        {"a cell longer than 65535 characters", {u"a"_s, huge, u"b"_s}, huge.toStdString()},
        {"empty cells only", {{}, {}}, ""},
    };
    for (const Case& c : cases) {
        LineCells::Builder builder;
        for (const QString& cell : c.cells)
            builder.addText(cell);
        const LineCells cells = builder.take();
        const LineCells copy = cells;
        ASSERT_EQ(cells.count(), c.cells.size()) << c.what;
        for (int i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(cells.text(i), c.cells[i]) << c.what << " cell " << i;
            EXPECT_EQ(copy.text(i), c.cells[i]) << c.what << " copy, cell " << i;
        }
        EXPECT_EQ(cells.text(int(c.cells.size())), QString()) << c.what;
        std::string bytes;
        cells.appendCp1250(1, bytes);
        EXPECT_EQ(bytes, c.cp1250) << c.what;
    }
}

TEST(LineCellsTest, BytesBeforeAndAfterALetterOutsideTheCodePageKeepTheirMeaning) {
    LineCells::Builder builder;
    builder.addBytes("\x8A"
                     "koda"); // CP1250 "Škoda"
    builder.addText(u"日本"_s);
    builder.addBytes("\xE8"
                     "aj"); // "čaj"
    const LineCells cells = builder.take();
    EXPECT_EQ(cells.text(0), u"Škoda"_s);
    EXPECT_EQ(cells.text(1), u"日本"_s);
    EXPECT_EQ(cells.text(2), u"čaj"_s);
    // The builder starts anew: the next line is in CP1250 again and holds nothing of this one.
    builder.addText(u"č"_s);
    const LineCells next = builder.take();
    ASSERT_EQ(next.count(), 1);
    EXPECT_EQ(next.text(0), u"č"_s);
    EXPECT_EQ(LineCells().count(), 0);
}

// The last cell is the file index; it reads back as it was written, whatever it holds.
TEST(LineCellsTest, TheLastCellKeepsItsTextAndGivesTheFileIndex) {
    FileListModel model;
    struct Case {
        QString last;
        int index;
    } cases[] = {{u"7"_s, 7}, {u"007"_s, 7}, {u"x"_s, -1}, {u"-1"_s, -1}, {{}, -1}};
    for (const Case& c : cases) {
        const int line = model.addLine({u"a"_s, c.last}, 0);
        EXPECT_EQ(model.cellCount(line), 2) << c.last.toStdString();
        EXPECT_EQ(model.cellText(line, 1), c.last);
        EXPECT_EQ(model.fileIndexOf(line), c.index) << c.last.toStdString();
    }
    // A line given without its index text, and rewritten both ways.
    LineCells::Builder builder;
    builder.addText(u"b"_s);
    const int line = model.addLine(builder.take(), 12, 2);
    EXPECT_EQ(model.cellCount(line), 2);
    EXPECT_EQ(model.cellText(line, 1), u"12"_s);
    EXPECT_EQ(model.imageIndex(line), 2);
    model.setCellText(line, 1, u"11"_s);
    EXPECT_EQ(model.fileIndexOf(line), 11);
    model.setCellText(line, 1, u"zz"_s);
    EXPECT_EQ(model.fileIndexOf(line), -1);
    EXPECT_EQ(model.cellText(line, 1), u"zz"_s);
    model.setCellText(line, 0, u"ø"_s);
    EXPECT_EQ(model.cellText(line, 0), u"ø"_s);
    EXPECT_EQ(model.cellText(line, 1), u"zz"_s);
    EXPECT_EQ(model.cellCount(line), 2);
}

TEST(LineCellsTest, ARereadLineGetsItsCellsAndKeepsItsFileIndex) {
    FileListModel model;
    model.addLine({u"a"_s, u"b"_s, u"c"_s, u"3"_s}, 1);
    model.addLine({u"a"_s, u"b"_s, u"c"_s, u" 4"_s}, 1);
    for (int line = 0; line < 2; ++line) {
        const QString before = model.cellText(line, 3);
        LineCells::Builder builder;
        for (const QString& text : {u"x"_s, u"ý"_s, u"z"_s, u"extra"_s})
            builder.addText(text);
        model.setCells(line, builder.take());
        // As many cells as before: the extra one is not written, the index stays.
        EXPECT_EQ(model.cellCount(line), 4) << line;
        EXPECT_EQ(model.cellText(line, 0), u"x"_s) << line;
        EXPECT_EQ(model.cellText(line, 1), u"ý"_s) << line;
        EXPECT_EQ(model.cellText(line, 2), u"z"_s) << line;
        EXPECT_EQ(model.cellText(line, 3), before) << line;
    }
    EXPECT_EQ(model.fileIndexOf(0), 3);
}

} // namespace
