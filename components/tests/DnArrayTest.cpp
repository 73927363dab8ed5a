/*
 * Tests DnArray, a table of text cells addressed by column and line that is saved to and loaded
 * from a file. The tests check exact file bytes, damaged and short files, the limits on counts,
 * and I/O failures. The file opens with a 16-byte header, "VRKDA" then five digits of columns,
 * five of lines and 0x1E. Then comes each cell's text followed by 0x1E, line by line, XORed with
 * the user key when one is set. The fixture gives each test a temporary directory, and through
 * boxes it gives the count and details of the message boxes shown.
 */
#include "dnarray/DnArray.h"

#include <MessageBox.h>
#include <ScriptedAnswerer.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace platform;

namespace {

// The tail of the damaged-file message, which begins with Súbor and the quoted path.
const QString DamagedText = QStringLiteral(" neobsahuje správne údaje, alebo je poškodený.");

// Every cell of a table, line by line, so that two tables compare in one expectation.
QStringList contents(const DnArray& table) {
    // The first entry is "columns x lines", so sizes compare together with the cells; the 2 × 2
    // fill gives "2x2", "a", "b", "c", "d".
    QStringList cells{QStringLiteral("%1x%2").arg(table.Columns()).arg(table.Lines())};
    for (std::uint32_t line = 0; line < table.Lines(); ++line)
        for (std::uint32_t column = 0; column < table.Columns(); ++column)
            cells << table.GetCell(column, line);
    return cells;
}

class DnArrayTest : public ::testing::Test {
protected:
    // Stops the test before any file is touched when no temporary directory could be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name = QStringLiteral("Config.cfg")) const {
        return dir.filePath(name);
    }
    // EXPECT rather than ASSERT, because gtest allows ASSERT only in functions returning void. A
    // missing file fails the test and returns empty bytes.
    static QByteArray readFile(const QString& name) {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
    static void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Every byte must be written, so a short write fails here and not in a later comparison.
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A 2 x 2 table "a" "b" / "c" "d" that a refused load must leave alone.
    void fillTwoByTwo(DnArray& table) {
        table.SetCell(0, 0, "a");
        table.SetCell(1, 0, "b");
        table.SetCell(0, 1, "c");
        table.SetCell(1, 1, "d");
    }

    QTemporaryDir dir;
    ScriptedAnswerer boxes;
};

TEST_F(DnArrayTest, SavesExactBytesAndLoadsThemBack) {
    const struct {
        const char* name;
        QString key;
        std::function<void(DnArray&)> fill;
        QByteArray bytes;
    } cases[] = {
        {"new table", {}, [](DnArray&) {}, QByteArray("VRKDA0000000000\x1E")},
        {"two columns, one line",
         {},
         [](DnArray& t) {
             t.SetCell(0, 0, "ab");
             t.SetCell(1, 0, "");
         },
         QByteArray("VRKDA0000200001\x1E"
                    "ab\x1E\x1E")},
        {"columns without lines",
         {},
         [](DnArray& t) { t.setColumns(3); },
         QByteArray("VRKDA0000300000\x1E")},
        {"cleared table",
         {},
         [](DnArray& t) {
             t.SetCell(3, 3, "x");
             // ClearTable resets both counts as well as the texts, so the bytes equal those of a
             // new table.
             t.ClearTable();
         },
         QByteArray("VRKDA0000000000\x1E")},
        // The key runs on across cells and lines: "xyz" 1E "ab" 1E against "abcabca".
        {"key of three", QStringLiteral("abc"),
         [](DnArray& t) {
             t.SetCell(0, 0, "xyz");
             t.SetCell(0, 1, "ab");
         },
         QByteArray("VRKDA0000100002\x1E\x19\x1B\x19\x7F\x03\x01\x7F")},
        {"texts as UTF-8",
         {},
         [](DnArray& t) {
             t.SetCell(0, 0, QStringLiteral("Žáner"));
             t.SetCell(1, 0, QStringLiteral("/home/u/Hudba/Moduls/pellory.mdm"));
         },
         QByteArray(
             "VRKDA0000200001\x1E\xC5\xBD\xC3\xA1ner\x1E/home/u/Hudba/Moduls/pellory.mdm\x1E")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DnArray saved;
        saved.setFileName(path());
        saved.setUserCode(c.key);
        c.fill(saved);
        saved.SaveTable();
        // The exact bytes are checked before loading, so format and round trip are tested apart.
        EXPECT_EQ(readFile(path()), c.bytes);

        DnArray loaded;
        loaded.setFileName(path());
        loaded.setUserCode(c.key);
        loaded.setErrorMessages(true);
        loaded.LoadTable();
        EXPECT_EQ(contents(loaded), contents(saved));
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DnArrayTest, BodyRunsThroughBlocksWithTheKeyRunningOn) {
    const QByteArray key = "0123456";
    // Two lengths make the body end at different offsets. The check below shows that the key index
    // follows only the body offset k and never restarts.
    for (const int cellBytes : {2047, 3000}) {
        SCOPED_TRACE(cellBytes);
        DnArray saved;
        saved.setFileName(path());
        saved.setUserCode(QString::fromLatin1(key));
        saved.SetCell(0, 0, QString(cellBytes, 'a'));
        saved.SetCell(1, 0, "end");
        saved.SaveTable();

        // mid(16) skips the header; the body's first byte is keyed with key[0], so the header is
        // not keyed.
        const QByteArray body = readFile(path()).mid(16);
        // The body is the long cell, its 0x1E, then "end" and its 0x1E: for 2047 that is 2047 + 1
        // + 4 = 2052 bytes.
        ASSERT_EQ(body.size(), cellBytes + 1 + 4);
        for (qsizetype k = 0; k < body.size(); ++k) {
            const char plain = k < cellBytes    ? 'a'
                               : k == cellBytes ? '\x1E'
                                                : "end\x1E"[k - cellBytes - 1];
            // At k = 2047 the key index is 2047 % 7 = 3, so the cell end is stored as 0x1E XOR
            // '3'.
            ASSERT_EQ(body[k] ^ key[k % key.size()], plain) << "body byte " << k;
        }

        DnArray loaded;
        loaded.setFileName(path());
        loaded.setUserCode(QString::fromLatin1(key));
        loaded.LoadTable();
        EXPECT_EQ(contents(loaded), contents(saved));
    }
}

TEST_F(DnArrayTest, DamagedFilesAreRefusedAndTheTableStays) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"shorter than the header", QByteArray("VRKDA00001")},
        {"empty file", QByteArray()},
        {"signature in lower case", QByteArray("vrkda0000100001\x1Ex\x1E")},
        {"letters in a count", QByteArray("VRKDA000A100001\x1Ex\x1E")},
        {"sign in a count", QByteArray("VRKDA-000100001\x1Ex\x1E")},
        {"blank in a count", QByteArray("VRKDA00001 0001\x1Ex\x1E")},
        {"counts asking for ten billion cells", QByteArray("VRKDA9999999999\x1E")},
        {"just over a million cells", QByteArray("VRKDA0100001001\x1E")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(), c.bytes);
        DnArray table;
        // The table is filled first, so the test can see that a refused load leaves every cell as
        // it was.
        fillTwoByTwo(table);
        table.setFileName(path());
        table.setErrorMessages(true);
        boxes.clear();
        table.LoadTable();
        EXPECT_EQ(contents(table), (QStringList{"2x2", "a", "b", "c", "d"}));
        ASSERT_EQ(boxes.count(), 1);
        // One box per refused file: the quoted path followed by DamagedText.
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Súbor \"%1\"").arg(path()) + DamagedText);
        EXPECT_EQ(boxes.shown()[0].caption, "DnArray");
        EXPECT_EQ(boxes.shown()[0].flags, unsigned(MB_OK | MB_ICONERROR));
    }
}

TEST_F(DnArrayTest, MissingNameOrFileShowsItsMessageOnlyWhenAsked) {
    const struct {
        QString fileName;
        QString text;
    } cases[] = {
        {QString(), QStringLiteral("Nezadali ste hodnotu \"FileName\".")},
        {path("Moduls.dat"), QStringLiteral("Súbor \"%1\" sa nenašiel.").arg(path("Moduls.dat"))},
    };
    for (const auto& c : cases) {
        // The same failure is tested with messages off and on; the table stays unchanged either
        // way, and a box appears only when messages are on.
        for (const bool messages : {false, true}) {
            DnArray table;
            fillTwoByTwo(table);
            table.setFileName(c.fileName);
            table.setErrorMessages(messages);
            boxes.clear();
            table.LoadTable();
            EXPECT_EQ(contents(table), (QStringList{"2x2", "a", "b", "c", "d"}));
            if (!messages) {
                EXPECT_EQ(boxes.count(), 0);
                continue;
            }
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.shown()[0].text, c.text);
            EXPECT_EQ(boxes.shown()[0].caption, "DnArray");
        }
    }
    // SaveTable without a file name reports the same missing-value message.
    DnArray table;
    table.setErrorMessages(true);
    boxes.clear();
    table.SaveTable();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Nezadali ste hodnotu \"FileName\".");
}

TEST_F(DnArrayTest, LoadKeepsCellsTheBodyDoesNotReach) {
    // A 2 x 2 header with only three cells: the fourth keeps its old text, no message.
    writeFile(path(), QByteArray("VRKDA0000200002\x1Ep\x1Eq\x1Er"
                                 "\x1E"
                                 "unfinished"));
    DnArray table;
    fillTwoByTwo(table);
    table.setFileName(path());
    table.setErrorMessages(true);
    table.LoadTable();
    EXPECT_EQ(contents(table), (QStringList{"2x2", "p", "q", "r", "d"}));

    // Growing from 1 x 1: the old cell is replaced, cells the body misses are new and empty.
    writeFile(path(), QByteArray("VRKDA0000200002\x1Ep\x1E"));
    DnArray small;
    small.SetCell(0, 0, "old");
    small.setFileName(path());
    small.LoadTable();
    // Loading into a smaller table resizes it: the old cell is replaced by "p", and the three
    // cells the body misses are empty rather than kept.
    EXPECT_EQ(contents(small), (QStringList{"2x2", "p", "", "", ""}));
    // boxes also counts the first load, which had messages on, so a short body is not reported as
    // damage.
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DnArrayTest, LoadIgnoresBytesAfterTheCountedCells) {
    // With counts of 1 × 2, only two cells are read; "surplus" and its 0x1E are ignored.
    writeFile(path(), QByteArray("VRKDA0000100002\x1Ep\x1Eq\x1Esurplus\x1E"));
    DnArray table;
    table.setFileName(path());
    table.LoadTable();
    EXPECT_EQ(contents(table), (QStringList{"1x2", "p", "q"}));
}

TEST_F(DnArrayTest, LoadAcceptsFiveNinesThatThePropertiesRefuse) {
    // 99999 columns times 10 lines is 999,990 cells, under the 1,001,000 refused above, so the
    // load keeps the counts the setters would refuse.
    writeFile(path(), QByteArray("VRKDA9999900010\x1E"));
    DnArray table;
    table.setFileName(path());
    table.setErrorMessages(true);
    table.LoadTable();
    EXPECT_EQ(table.Columns(), 99999u);
    EXPECT_EQ(table.Lines(), 10u);
    EXPECT_EQ(boxes.count(), 0);

    // A setter refuses 99999 with a box even though messages are off for none of this table. Lines
    // stays 10.
    table.setLines(99999);
    EXPECT_EQ(table.Lines(), 10u);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Hodnota LINES musí byť v rozsahu od 0 do 99998.");
}

TEST_F(DnArrayTest, CountsAboveTheLimitAreRefusedWithTheRangeMessage) {
    // Shown whatever ErrorMessages says; nothing changes, and a growth never wraps to 0.
    const struct {
        const char* name;
        std::function<void(DnArray&)> act;
        const char* text;
    } cases[] = {
        {"Lines", [](DnArray& t) { t.setLines(99999); },
         "Hodnota LINES musí byť v rozsahu od 0 do 99998."},
        {"Columns", [](DnArray& t) { t.setColumns(UINT32_MAX); },
         "Hodnota COLUMNS musí byť v rozsahu od 0 do 99998."},
        {"cell in column 99998", [](DnArray& t) { t.SetCell(99998, 0, "x"); },
         "Hodnota COLUMNS musí byť v rozsahu od 0 do 99998."},
        {"cell in line 99998", [](DnArray& t) { t.SetCell(0, 99998, "x"); },
         "Hodnota LINES musí byť v rozsahu od 0 do 99998."},
        {"cell in column -1", [](DnArray& t) { t.SetCell(UINT32_MAX, 0, "x"); },
         "Hodnota COLUMNS musí byť v rozsahu od 0 do 99998."},
        {"cell in line -1 of a new column", [](DnArray& t) { t.SetCell(5, UINT32_MAX, "x"); },
         "Hodnota LINES musí byť v rozsahu od 0 do 99998."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DnArray table;
        fillTwoByTwo(table);
        boxes.clear();
        c.act(table);
        EXPECT_EQ(contents(table), (QStringList{"2x2", "a", "b", "c", "d"}));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.shown()[0].caption, "DnArray");
        EXPECT_EQ(boxes.shown()[0].flags, unsigned(MB_OK | MB_ICONERROR));
    }

    DnArray table;
    table.SetCell(99997, 0, "last column");
    // The column count is the highest index plus one: 99997 gives 99998, the top of the allowed
    // range.
    EXPECT_EQ(table.Columns(), 99998u);
    EXPECT_EQ(table.GetCell(99997, 0), "last column");
}

TEST_F(DnArrayTest, SetCellGrowsInBothDirectionsAndKeepsCells) {
    DnArray table;
    // Growing an empty table gives 5 × 3 = 15 cells, and "x" is the last, at 2 × 5 + 4 = 14.
    table.SetCell(4, 2, "x");
    EXPECT_EQ(table.Columns(), 5u);
    EXPECT_EQ(table.Lines(), 3u);
    QStringList expected{"5x3"};
    for (int i = 0; i < 15; ++i)
        expected << (i == 14 ? "x" : "");
    EXPECT_EQ(contents(table), expected);

    table.SetCell(0, 0, "first");
    table.SetCell(5, 3, "y");
    EXPECT_EQ(table.GetCell(0, 0), "first");
    EXPECT_EQ(table.GetCell(4, 2), "x");
    EXPECT_EQ(table.GetCell(5, 3), "y");
    // Reading past the columns gives an empty text.
    EXPECT_EQ(table.GetCell(6, 0), "");

    // Shrinking drops every cell outside the new size and keeps cell (0, 0).
    table.setColumns(1);
    table.setLines(1);
    EXPECT_EQ(contents(table), (QStringList{"1x1", "first"}));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DnArrayTest, MoveLineMovesWholeLines) {
    const struct {
        std::uint32_t from;
        std::uint32_t to;
        const char* order;
    } cases[] = {
        {0, 2, "BCA"}, {2, 0, "CAB"}, {0, 1, "BAC"}, {1, 1, "ABC"}, {3, 0, "ABC"}, {0, 3, "ABC"},
    };
    for (const auto& c : cases) {
        DnArray table;
        for (std::uint32_t line = 0; line < 3; ++line) {
            table.SetCell(0, line, QString(QChar('A' + line)));
            table.SetCell(1, line, QString(QChar('a' + line)));
        }
        table.MoveLine(c.from, c.to);
        QStringList expected{"2x3"};
        for (const char name : std::string(c.order))
            expected << QString(QChar(name)) << QString(QChar(name)).toLower();
        EXPECT_EQ(contents(table), expected) << c.from << " to " << c.to;
    }
}

TEST_F(DnArrayTest, RemoveLine) {
    DnArray table;
    for (std::uint32_t line = 0; line < 3; ++line) {
        table.SetCell(0, line, QString(QChar('A' + line)));
        table.SetCell(1, line, QString(QChar('a' + line)));
    }
    // Index 3 is past the last line, so nothing is removed.
    table.RemoveLine(3);
    EXPECT_EQ(contents(table), (QStringList{"2x3", "A", "a", "B", "b", "C", "c"}));
    table.RemoveLine(1);
    EXPECT_EQ(contents(table), (QStringList{"2x2", "A", "a", "C", "c"}));
    table.RemoveLine(1);
    EXPECT_EQ(contents(table), (QStringList{"2x1", "A", "a"}));

    DnArray wide;
    wide.SetCell(6, 0, "x");
    // Removing the only line of a 7 × 1 table empties it to 0x0, columns included.
    wide.RemoveLine(0);
    EXPECT_EQ(contents(wide), QStringList{"0x0"});

    DnArray noColumns;
    // With no columns, RemoveLine leaves the three lines in place.
    noColumns.setLines(3);
    noColumns.RemoveLine(0);
    EXPECT_EQ(noColumns.Lines(), 3u);
}

TEST_F(DnArrayTest, UnreadableFileRaisesAndLeavesTheTable) {
    // A directory with the file's name makes opening it for reading fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Config.cfg"));
    DnArray table;
    fillTwoByTwo(table);
    table.setFileName(path());
    table.setErrorMessages(true);
    // An I/O failure throws DnArrayIoError instead of showing a box, even with messages on, and
    // the cells stay as they were.
    EXPECT_THROW(table.LoadTable(), DnArrayIoError);
    EXPECT_EQ(contents(table), (QStringList{"2x2", "a", "b", "c", "d"}));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DnArrayTest, FileThatCannotBeCreatedRaises) {
    // A plain file used as the parent directory makes the file impossible to create.
    writeFile(path("plain"), "x");
    DnArray table;
    fillTwoByTwo(table);
    table.setFileName(path("plain/Config.cfg"));
    table.setErrorMessages(true);
    EXPECT_THROW(table.SaveTable(), DnArrayIoError);
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DnArrayTest, FailedSaveLeavesTheOldFile) {
    DnArray table;
    table.setFileName(path());
    table.SetCell(0, 0, "old");
    table.SaveTable();
    const QByteArray old = readFile(path());

    // A file size limit makes the write fail part way: the old file must survive whole.
    table.SetCell(0, 0, QString(10000, 'n'));
    // The file size limit is set to 4096 bytes, while the 10000-character cell needs more. With
    // SIGXFSZ ignored, an oversized write returns an error instead of ending the process.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        table.SaveTable();
    } catch (const DnArrayIoError&) {
        raised = true;
    }
    // The limit and the handler are restored before any check, so the rest of the run writes
    // without them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(readFile(path()), old);
    // After the failed save, no other file, hidden ones included, is left beside Config.cfg.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.cfg"});
}

TEST_F(DnArrayTest, SaveReplacesTheFileAndKeepsItsMode) {
    DnArray table;
    table.setFileName(path());
    table.SetCell(0, 0, "first");
    table.SaveTable();
    // Mode 0640 is set between the two saves; the second save must keep it and leave no other
    // file.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    table.ClearTable();
    table.SaveTable();
    EXPECT_EQ(readFile(path()), QByteArray("VRKDA0000000000\x1E"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Config.cfg"});
}

TEST_F(DnArrayTest, OtherKeyOrCellEndInATextRaiseNothing) {
    // The format has no escape: a text holding 0x1E splits into the next cell on load.
    DnArray saved;
    saved.setFileName(path());
    saved.setUserCode("klucik");
    saved.SetCell(0, 0,
                  QStringLiteral("a\x1E"
                                 "b"));
    saved.SetCell(1, 0, "c");
    // The text "a", 0x1E, "b" is saved as one cell, so on load it fills two cells: "a" and "b".
    // The cell "c" falls past the two counted cells and is ignored.
    saved.SaveTable();

    DnArray loaded;
    loaded.setFileName(path());
    loaded.setUserCode("klucik");
    loaded.setErrorMessages(true);
    loaded.LoadTable();
    EXPECT_EQ(contents(loaded), (QStringList{"2x1", "a", "b"}));

    DnArray otherKey;
    otherKey.setFileName(path());
    // A different key changes only the body, not the unkeyed header, so the counts still read as 2
    // columns; there is no exception and no box.
    otherKey.setUserCode("inykluc");
    otherKey.setErrorMessages(true);
    EXPECT_NO_THROW(otherKey.LoadTable());
    EXPECT_EQ(otherKey.Columns(), 2u);
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
