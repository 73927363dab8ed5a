// The column search window over a filled list, driven as a user drives it: typing into its
// boxes, choosing the operator, clicking, double-clicking and pressing Enter on results.
#include "colsearch/ColumnMatch.h"
#include "colsearch/TSortF.h"
#include "list/ColumnTable.h"
#include "list/DisplayText.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/TagFiles.h"
#include "testsupport/WindowParts.h"

#include "dnarray/DnArray.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// --- The matching rules alone ----------------------------------------------------------------

struct TextCase {
    const char* cell;
    const char* text;
    bool match;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.cell << "\" / \"" << c.text << '"';
}

class TextMatch : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextMatch, PrefixFoldingOnlyAToZ) {
    const TextCase& c = GetParam();
    EXPECT_EQ(TextMatches(QString::fromUtf8(c.cell), QString::fromUtf8(c.text)), c.match)
        << c.cell << " / " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextMatch,
                         ::testing::Values(TextCase{"AB", "ab", true}, TextCase{"Abc", "ab", true},
                                           TextCase{"abc", "AB", true},
                                           TextCase{"xab", "ab", false}, TextCase{"a", "ab", false},
                                           TextCase{"", "", true}, TextCase{"", "a", false},
                                           TextCase{"Čaj", "č", false}, TextCase{"čaj", "č", true},
                                           TextCase{"Ábel", "á", false}));

struct NumberCase {
    const char* value;
    const char* cell;
    int op;
    bool match;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.cell << "\" op " << c.op << " \"" << c.value << '"';
}

class NumberMatch : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberMatch, ComparesTheNumbersShown) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(CompareNum(QString::fromUtf8(c.value), QString::fromUtf8(c.cell), c.op), c.match)
        << c.value << " " << c.op << " " << c.cell;
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberMatch,
                         ::testing::Values(NumberCase{"1000", "1\u00A0500", opGreater, true},
                                           NumberCase{"1000", "1 000", opGreater, false},
                                           NumberCase{"1\u00A0000", "1000", opEqual, true},
                                           NumberCase{"1000", "999", opLess, true},
                                           // an empty value lists every line, empty cells included
                                           NumberCase{"", "", opGreater, true},
                                           // cells that are empty, 0 or not numbers never match
                                           NumberCase{"0", "0", opEqual, false},
                                           NumberCase{"5", "", opLess, false},
                                           NumberCase{"5", "3/12", opLess, false},
                                           // one point or comma cannot be read
                                           NumberCase{"1.5", "2", opGreater, false},
                                           NumberCase{"1,5", "2", opGreater, false},
                                           NumberCase{"1", "2,5", opGreater, false}));

TEST(SizeValueBox, GroupsDigitsWithNoBreakSpaces) {
    EXPECT_EQ(FormatSizeValue(1000), u"1\u00A0000"_s);
    EXPECT_EQ(FormatSizeValue(1234567), u"1\u00A0234\u00A0567"_s);
    EXPECT_EQ(FormatSizeValue(999), u"999"_s);
    EXPECT_EQ(FormatSizeValue(0), QString());
}

// --- The window over a list ----------------------------------------------------------------

struct Song {
    QString title, artist, year;
    int audioBytes; // the file is 128 bytes longer: its ID3v1 tag
};

class SortWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.start(false);
        QDir(folder.dir()).mkdir(u"music"_s);
    }

    void TearDown() override {
        delete SortF;
        folder.stop();
    }

    void openWindow() { new TSortF; }

    void list(const QList<Song>& songs) {
        for (int i = 0; i < songs.size(); ++i) {
            const QString path = folder.path(u"music/%1.mp3"_s.arg(i, 3, 10, QChar(u'0')));
            tagfiles::writeMp3(path, songs[i].audioBytes);
            tagfiles::Tag1 tag;
            tag.title = songs[i].title;
            tag.artist = songs[i].artist;
            tag.year = songs[i].year;
            tagfiles::writeTag1(path, tag);
            parts::listStore(F1).appendEntries({path});
        }
        F1->LoadLines(0, int(F1->listView()->model()->entries().size()) - 1);
        ASSERT_EQ(F1->listView()->model()->lineCount(), songs.size());
    }

    void standardList() {
        list({{u"ABBA"_s, u"Skupina"_s, u"2001"_s, 872},
              {u"Abc"_s, QString(), u"1999"_s, 1372},
              {u"abc def"_s, u"Iná"_s, u"2001"_s, 2372},
              {u"xab"_s, QString(), QString(), 372},
              {u"Čaj"_s, u"Čierny"_s, u"2010"_s, 3372},
              {u"čaj"_s, u"čierny"_s, u"2001"_s, 4372}});
        openWindow();
    }

    static int columnOf(const QString& caption) {
        return F1->listView()->model()->columnOf(caption);
    }

    // The window's parts, by their design names.
    static QLineEdit* textBox() { return parts::find<QLineEdit>(SortF, "Edit1"); }
    static QLineEdit* valueBox() { return parts::find<QLineEdit>(SortF, "Edit2"); }
    static QComboBox* operatorBox() { return parts::find<QComboBox>(SortF, "oper"); }
    static QCheckBox* filterBox() { return parts::find<QCheckBox>(SortF, "Filter"); }
    static QListWidget* resultList() { return parts::find<QListWidget>(SortF, "lbox"); }
    static int pageShown() { return parts::find<QStackedWidget>(SortF, "nbook")->currentIndex(); }
    static QString countShown() { return parts::find<QLabel>(SortF, "Label5")->text(); }

    static QStringList results() {
        QStringList texts;
        for (int row = 0; row < resultList()->count(); ++row)
            texts << resultList()->item(row)->text();
        return texts;
    }

    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        // Letters beyond Latin-1 come as key events that carry their text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static void chooseOperator(int index) {
        QComboBox* box = operatorBox();
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
        ASSERT_EQ(box->currentIndex(), index);
    }

    static void toggle(QCheckBox* box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    }

    static QRect resultPlace(int row) {
        return resultList()->visualItemRect(resultList()->item(row));
    }

    ProgramFolder folder;
};

TEST_F(SortWindowTest, TextSearchListsCellsBeginningWithTheText) {
    standardList();
    SortF->Execute(columnOf(u"Názov skladby"_s));
    ASSERT_TRUE(SortF->isVisible());
    EXPECT_EQ(SortF->windowTitle(), u"Vyhľadávanie - Názov skladby"_s);
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(results().size(), 6);
    type(textBox(), u"ab"_s);
    EXPECT_EQ(results(), (QStringList{u"ABBA"_s, u"Abc"_s, u"abc def"_s}));
    EXPECT_EQ(countShown(), u"Počet: 3"_s);
    type(textBox(), u"č"_s);
    EXPECT_EQ(results(), QStringList{u"čaj"_s});
    type(textBox(), u"zzz"_s);
    EXPECT_TRUE(results().isEmpty());
    EXPECT_EQ(countShown(), u"Počet: 0"_s);
}

TEST_F(SortWindowTest, FilterLeavesOutEmptyCells) {
    standardList();
    SortF->Execute(columnOf(u"Interpret"_s));
    ASSERT_TRUE(filterBox()->isChecked()); // the default
    EXPECT_EQ(results().size(), 4);
    toggle(filterBox());
    EXPECT_EQ(results().size(), 6);
}

TEST_F(SortWindowTest, SizeSearchComparesAndRewritesTheBoxGrouped) {
    standardList();
    SortF->Execute(columnOf(u"Veľkosť"_s));
    EXPECT_EQ(pageShown(), 1);
    EXPECT_EQ(operatorBox()->currentIndex(), 0);
    type(valueBox(), u"1000"_s);
    EXPECT_EQ(results(),
              (QStringList{u"1\u00A0500"_s, u"2\u00A0500"_s, u"3\u00A0500"_s, u"4\u00A0500"_s}));
    EXPECT_EQ(valueBox()->text(), u"1\u00A0000"_s);
    EXPECT_EQ(valueBox()->cursorPosition(), valueBox()->text().size());
    chooseOperator(opEqual);
    EXPECT_EQ(results(), QStringList{u"1\u00A0000"_s});
    chooseOperator(opLess);
    EXPECT_EQ(results(), QStringList{u"500"_s});
    type(valueBox(), u"1.5"_s);
    EXPECT_TRUE(results().isEmpty());
    EXPECT_EQ(valueBox()->text(), u"1.5"_s);
}

TEST_F(SortWindowTest, YearSearchNeverListsLinesWithoutAYearUnlessTheBoxIsEmpty) {
    standardList();
    SortF->Execute(columnOf(u"Rok"_s));
    EXPECT_EQ(results().size(), 6);
    chooseOperator(opEqual);
    type(valueBox(), u"2001"_s);
    EXPECT_EQ(results(), (QStringList{u"2001"_s, u"2001"_s, u"2001"_s}));
    chooseOperator(opLess);
    EXPECT_EQ(results(), QStringList{u"1999"_s});
    // The year box is never rewritten.
    EXPECT_EQ(valueBox()->text(), u"2001"_s);
}

TEST_F(SortWindowTest, ClickingAResultSelectsAndScrollsToItsLine) {
    QList<Song> songs;
    for (int i = 0; i < 300; ++i)
        songs.append({u"Skladba %1"_s.arg(i, 3, 10, QChar(u'0')), QString(), QString(), 500});
    list(songs);
    openWindow();
    SortF->Execute(columnOf(u"Názov skladby"_s));
    type(textBox(), u"Skladba 28"_s);
    ASSERT_EQ(results().size(), 10);
    QTest::mouseClick(resultList()->viewport(), Qt::LeftButton, {}, resultPlace(3).center());
    const int line = F1->GetFilePos(F1->listView()->model()->entries()[283]);
    EXPECT_EQ(F1->listView()->selectedLines(), QList<int>{line});
    EXPECT_EQ(SelectedLine, line);
    QTreeView* view = F1->listView()->reportView();
    const QRect shown = view->visualRect(F1->listView()->model()->index(line, 0));
    EXPECT_TRUE(view->viewport()->rect().contains(shown)) << shown.top();
    // The arrow key moves to the next result and its line.
    resultList()->setFocus();
    QTest::keyClick(resultList(), Qt::Key_Down);
    EXPECT_EQ(F1->listView()->selectedLines(),
              QList<int>{F1->GetFilePos(F1->listView()->model()->entries()[284])});
}

TEST_F(SortWindowTest, AResultWhoseLineHasGoneSelectsNothing) {
    standardList();
    SortF->Execute(columnOf(u"Názov skladby"_s));
    type(textBox(), u"xab"_s);
    ASSERT_EQ(results().size(), 1);
    F1->listView()->setSelected(0, true);
    parts::listStore(F1).removeLine(F1->GetFilePos(F1->listView()->model()->entries()[3]));
    QTest::mouseClick(resultList()->viewport(), Qt::LeftButton, {}, resultPlace(0).center());
    EXPECT_TRUE(F1->listView()->selectedLines().isEmpty());
}

TEST_F(SortWindowTest, DoubleClickAndEnterPlayTheResult) {
    standardList();
    int played = 0;
    QObject::connect(parts::action(F1, "PlayX"), &QAction::triggered, [&] { ++played; });
    SortF->Execute(columnOf(u"Názov skladby"_s));
    type(textBox(), u"čaj"_s);
    ASSERT_EQ(results().size(), 1);
    QTest::mouseClick(resultList()->viewport(), Qt::LeftButton, {}, resultPlace(0).center());
    QTest::mouseDClick(resultList()->viewport(), Qt::LeftButton, {}, resultPlace(0).center());
    EXPECT_EQ(played, 1);
    EXPECT_EQ(F1->listView()->selectedLines(), QList<int>{5});
    resultList()->setFocus();
    QTest::keyClick(resultList(), Qt::Key_Return);
    EXPECT_EQ(played, 2);
}

TEST_F(SortWindowTest, OperatorIsResetOnlyWhenTheWindowWasHiddenAndEscCloses) {
    standardList();
    SortF->Execute(columnOf(u"Rok"_s));
    chooseOperator(opLess);
    SortF->Execute(columnOf(u"Veľkosť"_s));
    EXPECT_EQ(operatorBox()->currentIndex(), opLess);
    QTest::keyClick(valueBox(), Qt::Key_Escape);
    EXPECT_FALSE(SortF->isVisible());
    SortF->Execute(columnOf(u"Veľkosť"_s));
    EXPECT_EQ(operatorBox()->currentIndex(), opGreater);
    QTest::mouseClick(parts::find<QPushButton>(SortF, "BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(SortF->isVisible());
}

TEST_F(SortWindowTest, EmptyListOpensNothingAndEmptyingTheListCloses) {
    openWindow();
    SortF->Execute(0);
    EXPECT_FALSE(SortF->isVisible());
    delete SortF;
    standardList();
    SortF->Execute(0);
    ASSERT_TRUE(SortF->isVisible());
    parts::listStore(F1).clearLines();
    SortF->Update();
    EXPECT_FALSE(SortF->isVisible());
}

TEST_F(SortWindowTest, RebuiltColumnsAreFollowedByCaptionOrTheWindowCloses) {
    standardList();
    SortF->Execute(columnOf(u"Interpret"_s));
    type(textBox(), u"Č"_s);
    ASSERT_EQ(results(), QStringList{u"Čierny"_s});
    // The settings hide the title column: "Interpret" moves one place to the left.
    F1->columnStore()->SetCell(ccVisible, 0, u"0"_s);
    F1->createview();
    F1->LoadLines(0, int(F1->listView()->model()->entries().size()) - 1);
    SortF->Update();
    EXPECT_EQ(SortF->searchColumn(), columnOf(u"Interpret"_s));
    EXPECT_EQ(results(), QStringList{u"Čierny"_s});
    // Then they hide "Interpret" itself.
    F1->columnStore()->SetCell(ccVisible, 1, u"0"_s);
    F1->createview();
    EXPECT_FALSE(SortF->isVisible());
    F1->LoadLines(0, int(F1->listView()->model()->entries().size()) - 1);
    SortF->Update();
    EXPECT_FALSE(SortF->isVisible());
}

TEST_F(SortWindowTest, EachSearchMenuHasAnItemPerVisibleColumnThatOpensTheWindow) {
    standardList();
    const int visible = F1->listView()->model()->columnTotal() - 1;
    ASSERT_EQ(parts::menu(F1, "SearchM")->actions().size(), visible);
    parts::menu(F1, "SearchM")->actions()[columnOf(u"Rok"_s)]->trigger();
    ASSERT_TRUE(SortF->isVisible());
    EXPECT_EQ(SortF->windowTitle(), u"Vyhľadávanie - Rok"_s);
    EXPECT_EQ(SortF->searchMode(), 2);
    SortF->close();
    // The pop-up menu builds its own just before it opens.
    emit parts::menu(F1, "ViewPopup")->aboutToShow();
    ASSERT_EQ(parts::menu(F1, "SearchP")->actions().size(), visible);
    parts::menu(F1, "SearchP")->actions()[columnOf(u"Interpret"_s)]->trigger();
    ASSERT_TRUE(SortF->isVisible());
    EXPECT_EQ(SortF->searchCaption(), u"Interpret"_s);
    EXPECT_EQ(SortF->searchMode(), 0);
}

TEST_F(SortWindowTest, KeepsItsPlaceSizeAndFilterOption) {
    standardList();
    SortF->Execute(0);
    SortF->setGeometry(140, 160, 320, 340);
    toggle(filterBox());
    delete SortF;
    openWindow();
    EXPECT_FALSE(filterBox()->isChecked());
    EXPECT_EQ(SortF->width(), 320);
    EXPECT_EQ(SortF->height(), 340);
}

} // namespace
