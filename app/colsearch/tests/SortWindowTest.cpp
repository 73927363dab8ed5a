// The column search window over a filled list, driven as a user drives it: typing into its
// boxes, choosing the operator, clicking, double-clicking and pressing Enter on results.
#include "colsearch/ColumnMatch.h"
#include "colsearch/TSortF.h"
#include "list/ColumnTable.h"
#include "list/DisplayText.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "testsupport/DesktopLook.h"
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
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// --- The matching rules alone ----------------------------------------------------------------

struct TextCase {
    // The cell text as the list shows it, read as UTF-8.
    const char* cell;
    // The text typed into the search box.
    const char* text;
    // Whether that cell should be listed for that text.
    bool match;
};

// Lets a failing case print as its two strings rather than as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << '"' << c.cell << "\" / \"" << c.text << '"';
}

class TextMatch : public ::testing::TestWithParam<TextCase> {};

// The cases show that only the letters A to Z match regardless of case: "Čaj" is not found by "č",
// though "čaj" is, and "Ábel" is not found by "á".
TEST_P(TextMatch, PrefixFoldingOnlyAToZ) {
    const TextCase& c = GetParam();
    EXPECT_EQ(TextMatches(QString::fromUtf8(c.cell), QString::fromUtf8(c.text)), c.match)
        << c.cell << " / " << c.text;
}

// A cell must begin with the text: "xab" is not found by "ab", "a" is too short for "ab", and an
// empty text finds an empty cell.
INSTANTIATE_TEST_SUITE_P(Cases, TextMatch,
                         ::testing::Values(TextCase{"AB", "ab", true}, TextCase{"Abc", "ab", true},
                                           TextCase{"abc", "AB", true},
                                           TextCase{"xab", "ab", false}, TextCase{"a", "ab", false},
                                           TextCase{"", "", true}, TextCase{"", "a", false},
                                           TextCase{"Čaj", "č", false}, TextCase{"čaj", "č", true},
                                           TextCase{"Ábel", "á", false}));

// One comparison: the number typed, the cell, the operator and the expected outcome.
struct NumberCase {
    const char* value;
    const char* cell;
    // One of opGreater, opEqual or opLess.
    int op;
    bool match;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.cell << "\" op " << c.op << " \"" << c.value << '"';
}

class NumberMatch : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberMatch, ComparesTheNumbersShown) {
    const NumberCase& c = GetParam();
    // The cell stands left of the operator: value "1000", cell "999" and opLess ask whether 999 <
    // 1000, which holds.
    EXPECT_EQ(CompareNum(QString::fromUtf8(c.value), QString::fromUtf8(c.cell), c.op), c.match)
        << c.value << " " << c.op << " " << c.cell;
}

// Digits grouped by no-break spaces read as one number on either side, so the cell "1 500" written
// with a no-break space is 1500, which is greater than 1000.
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

// Sizes are shown with every three digits grouped by a no-break space; zero gives an empty box
// rather than "0".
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

// Each test gets a program started in its own folder; the search window is made only after the
// test fills its list.
class SortWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = folder.start(false);
        // The song files go into the music subfolder of the program's folder.
        QDir(folder.dir()).mkdir(u"music"_s);
    }

    void TearDown() override {
        // QPointer makes this do nothing when a test has already deleted the window; the window
        // goes before the program stops.
        delete sortWindow;
        folder.stop();
    }

    // The window reads its settings file when it is made, so a new window sees what an earlier one
    // stored.
    void openWindow() { sortWindow = new TSortF(*main, folder.program().settingsFile()); }

    void list(const QList<Song>& songs) {
        for (int i = 0; i < songs.size(); ++i) {
            // Files are named 000.mp3, 001.mp3 and so on, so entry i holds song i.
            const QString path = folder.path(u"music/%1.mp3"_s.arg(i, 3, 10, QChar(u'0')));
            tagfiles::writeMp3(path, songs[i].audioBytes);
            tagfiles::Tag1 tag;
            tag.title = songs[i].title;
            tag.artist = songs[i].artist;
            tag.year = songs[i].year;
            tagfiles::writeTag1(path, tag);
            parts::listStore(main).appendEntries({path});
        }
        // Loads the tags of every entry into lines; the assertion checks that each song gave
        // exactly one line.
        main->LoadLines(0, int(main->listView()->model()->entries().size()) - 1);
        ASSERT_EQ(main->listView()->model()->lineCount(), songs.size());
    }

    // The size column shows the audio bytes plus the 128-byte tag: 1000, 1500, 2500, 500, 3500 and
    // 4500. Abc has no artist, and xab has neither artist nor year.
    void standardList() {
        list({{u"ABBA"_s, u"Skupina"_s, u"2001"_s, 872},
              {u"Abc"_s, QString(), u"1999"_s, 1372},
              {u"abc def"_s, u"Iná"_s, u"2001"_s, 2372},
              {u"xab"_s, QString(), QString(), 372},
              {u"Čaj"_s, u"Čierny"_s, u"2010"_s, 3372},
              {u"čaj"_s, u"čierny"_s, u"2001"_s, 4372}});
        openWindow();
    }

    // Position in the main list's model of the column with this caption.
    int columnOf(const QString& caption) { return main->listView()->model()->columnOf(caption); }

    // The window's parts, by their design names.
    QLineEdit* textBox() { return parts::find<QLineEdit>(sortWindow, "Edit1"); }
    QLineEdit* valueBox() { return parts::find<QLineEdit>(sortWindow, "Edit2"); }
    QComboBox* operatorBox() { return parts::find<QComboBox>(sortWindow, "oper"); }
    QCheckBox* filterBox() { return parts::find<QCheckBox>(sortWindow, "Filter"); }
    QListWidget* resultList() { return parts::find<QListWidget>(sortWindow, "lbox"); }
    // Page 0 holds the text box, page 1 the value and operator boxes.
    int pageShown() { return parts::find<QStackedWidget>(sortWindow, "nbook")->currentIndex(); }
    QString countShown() { return parts::find<QLabel>(sortWindow, "Label5")->text(); }

    // The texts of the results, in their order.
    QStringList results() {
        QStringList texts;
        for (int row = 0; row < resultList()->count(); ++row)
            texts << resultList()->item(row)->text();
        return texts;
    }

    // Select-all and Delete empty the box first, so each call replaces the text rather than adding
    // to it.
    void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        // Letters beyond Latin-1 come as key events that carry their text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Steps with the arrow keys so that the box changes its index the way a user's choice does.
    void chooseOperator(int index) {
        QComboBox* box = operatorBox();
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
        ASSERT_EQ(box->currentIndex(), index);
    }

    // Space toggles the focused box and emits clicked, as a mouse click would.
    void toggle(QCheckBox* box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    }

    // Where a result row lies in the list's viewport, for mouse clicks on it.
    QRect resultPlace(int row) { return resultList()->visualItemRect(resultList()->item(row)); }

    ProgramFolder folder;
    TF1* main = nullptr;
    // QPointer becomes null when the window is deleted, whoever deletes it.
    QPointer<TSortF> sortWindow;
};

TEST_F(SortWindowTest, TextSearchListsCellsBeginningWithTheText) {
    standardList();
    sortWindow->Execute(columnOf(u"Názov skladby"_s));
    ASSERT_TRUE(sortWindow->isVisible());
    EXPECT_EQ(sortWindow->windowTitle(), u"Vyhľadávanie - Názov skladby"_s);
    EXPECT_EQ(pageShown(), 0);
    // Before anything is typed, the empty text lists all six titles.
    EXPECT_EQ(results().size(), 6);
    type(textBox(), u"ab"_s);
    EXPECT_EQ(results(), (QStringList{u"ABBA"_s, u"Abc"_s, u"abc def"_s}));
    EXPECT_EQ(countShown(), u"Počet: 3"_s);
    // Only the lowercase "čaj" begins with "č".
    type(textBox(), u"č"_s);
    EXPECT_EQ(results(), QStringList{u"čaj"_s});
    type(textBox(), u"zzz"_s);
    EXPECT_TRUE(results().isEmpty());
    // The count label follows the results down to zero.
    EXPECT_EQ(countShown(), u"Počet: 0"_s);
}

TEST_F(SortWindowTest, FilterLeavesOutEmptyCells) {
    standardList();
    sortWindow->Execute(columnOf(u"Interpret"_s));
    ASSERT_TRUE(filterBox()->isChecked()); // the default
    // The checked filter leaves out the two songs with no artist: 4 of 6.
    EXPECT_EQ(results().size(), 4);
    toggle(filterBox());
    EXPECT_EQ(results().size(), 6);
}

TEST_F(SortWindowTest, SizeSearchComparesAndRewritesTheBoxGrouped) {
    standardList();
    sortWindow->Execute(columnOf(u"Veľkosť"_s));
    // The size column opens the number page, with operator 0, which is greater-than.
    EXPECT_EQ(pageShown(), 1);
    EXPECT_EQ(operatorBox()->currentIndex(), 0);
    type(valueBox(), u"1000"_s);
    // Typing 1000 lists the sizes above it: 1500, 2500, 3500 and 4500.
    EXPECT_EQ(results(),
              (QStringList{u"1\u00A0500"_s, u"2\u00A0500"_s, u"3\u00A0500"_s, u"4\u00A0500"_s}));
    // The box is rewritten grouped, and the cursor stays at its end.
    EXPECT_EQ(valueBox()->text(), u"1\u00A0000"_s);
    EXPECT_EQ(valueBox()->cursorPosition(), valueBox()->text().size());
    chooseOperator(opEqual);
    EXPECT_EQ(results(), QStringList{u"1\u00A0000"_s});
    chooseOperator(opLess);
    EXPECT_EQ(results(), QStringList{u"500"_s});
    // "1.5" cannot be read, so nothing is listed and the box keeps the text as typed.
    type(valueBox(), u"1.5"_s);
    EXPECT_TRUE(results().isEmpty());
    EXPECT_EQ(valueBox()->text(), u"1.5"_s);
}

TEST_F(SortWindowTest, YearSearchNeverListsLinesWithoutAYearUnlessTheBoxIsEmpty) {
    standardList();
    sortWindow->Execute(columnOf(u"Rok"_s));
    // An empty value box lists all six lines, the yearless xab among them.
    EXPECT_EQ(results().size(), 6);
    chooseOperator(opEqual);
    type(valueBox(), u"2001"_s);
    // The year 2001 of ABBA, abc def and čaj.
    EXPECT_EQ(results(), (QStringList{u"2001"_s, u"2001"_s, u"2001"_s}));
    chooseOperator(opLess);
    // Only 1999 lies below 2001; xab's empty year never matches.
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
    sortWindow->Execute(columnOf(u"Názov skladby"_s));
    // "Skladba 28" matches Skladba 280 to 289: ten results, and row 3 is song 283.
    type(textBox(), u"Skladba 28"_s);
    ASSERT_EQ(results().size(), 10);
    QTest::mouseClick(resultList()->viewport(), Qt::LeftButton, {}, resultPlace(3).center());
    const int line =
        main->listView()->model()->lineOfFile(main->listView()->model()->entries()[283]);
    // The click selects only that song's line and makes it the program's panel line.
    EXPECT_EQ(main->listView()->selectedLines(), QList<int>{line});
    EXPECT_EQ(folder.program().list().panelLine(), line);
    QTreeView* view = main->listView()->reportView();
    const QRect shown = view->visualRect(main->listView()->model()->index(line, 0));
    // The line must lie wholly inside the report view's viewport, so the view has scrolled to it.
    EXPECT_TRUE(view->viewport()->rect().contains(shown)) << shown.top();
    // The arrow key moves to the next result and its line.
    resultList()->setFocus();
    // The Down key moves to row 4, song 284, and selects its line.
    QTest::keyClick(resultList(), Qt::Key_Down);
    EXPECT_EQ(main->listView()->selectedLines(), QList<int>{main->listView()->model()->lineOfFile(
                                                     main->listView()->model()->entries()[284])});
}

TEST_F(SortWindowTest, AResultWhoseLineHasGoneSelectsNothing) {
    standardList();
    sortWindow->Execute(columnOf(u"Názov skladby"_s));
    type(textBox(), u"xab"_s);
    ASSERT_EQ(results().size(), 1);
    // A line selected beforehand shows that the click clears the selection even though its result
    // has no line.
    main->listView()->setSelected(0, true);
    // Removes xab's line while its result stays in the window.
    parts::listStore(main).removeLine(
        main->listView()->model()->lineOfFile(main->listView()->model()->entries()[3]));
    QTest::mouseClick(resultList()->viewport(), Qt::LeftButton, {}, resultPlace(0).center());
    EXPECT_TRUE(main->listView()->selectedLines().isEmpty());
}

TEST_F(SortWindowTest, DoubleClickAndEnterPlayTheResult) {
    standardList();
    int played = 0;
    // Counts each time the main window's play action fires.
    QObject::connect(parts::action(main, "PlayX"), &QAction::triggered, [&] { ++played; });
    sortWindow->Execute(columnOf(u"Názov skladby"_s));
    type(textBox(), u"čaj"_s);
    ASSERT_EQ(results().size(), 1);
    QTest::mouseClick(resultList()->viewport(), Qt::LeftButton, {}, resultPlace(0).center());
    QTest::mouseDClick(resultList()->viewport(), Qt::LeftButton, {}, resultPlace(0).center());
    EXPECT_EQ(played, 1);
    EXPECT_EQ(main->listView()->selectedLines(), QList<int>{5});
    resultList()->setFocus();
    // Enter on the result list plays once more.
    QTest::keyClick(resultList(), Qt::Key_Return);
    EXPECT_EQ(played, 2);
}

// In a larger font the boxes, labels and button of both pages grow to show their texts whole.
TEST_F(SortWindowTest, InALargeFontEveryControlShowsWhole) {
    standardList();
    // 0 keeps the desktop font; 14 and 20 set an application font of that many points for one pass
    // of the loop.
    for (const int points : {0, 14, 20}) {
        SCOPED_TRACE(points);
        std::optional<desktoplook::ApplicationFont> font;
        if (points > 0)
            font.emplace(points);
        // A new window for each font, so that its layout is built in that font.
        delete sortWindow;
        openWindow();
        for (const QString& column : {u"Interpret"_s, u"Veľkosť"_s}) {
            SCOPED_TRACE(column.toStdString());
            sortWindow->Execute(columnOf(column));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sortWindow));
            // Only visible labels, line edits, combo boxes and buttons are checked, so the
            // controls on the hidden page are skipped.
            for (const QWidget* control : sortWindow->findChildren<QWidget*>()) {
                if (!control->isVisible() || !(qobject_cast<const QLabel*>(control) ||
                                               qobject_cast<const QLineEdit*>(control) ||
                                               qobject_cast<const QComboBox*>(control) ||
                                               qobject_cast<const QAbstractButton*>(control)))
                    continue;
                const std::string name = control->objectName().toStdString();
                // The width is checked against the minimum hint and the height against the full
                // hint.
                EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
                EXPECT_GE(control->height(), control->sizeHint().height()) << name;
                // The control must lie wholly inside the window.
                EXPECT_TRUE(sortWindow->rect().contains(
                    QRect(control->mapTo(sortWindow, QPoint(0, 0)), control->size())))
                    << name;
            }
            // Closing lets the next column open the window anew.
            sortWindow->close();
        }
    }
}

TEST_F(SortWindowTest, OperatorIsResetOnlyWhenTheWindowWasHiddenAndEscCloses) {
    standardList();
    sortWindow->Execute(columnOf(u"Rok"_s));
    chooseOperator(opLess);
    // A second Execute while the window is shown keeps the chosen operator.
    sortWindow->Execute(columnOf(u"Veľkosť"_s));
    EXPECT_EQ(operatorBox()->currentIndex(), opLess);
    // Esc in the value box hides the window.
    QTest::keyClick(valueBox(), Qt::Key_Escape);
    EXPECT_FALSE(sortWindow->isVisible());
    sortWindow->Execute(columnOf(u"Veľkosť"_s));
    // Opening the window after it was hidden resets the operator to greater-than.
    EXPECT_EQ(operatorBox()->currentIndex(), opGreater);
    // The window's button closes it too.
    QTest::mouseClick(parts::find<QPushButton>(sortWindow, "BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(sortWindow->isVisible());
}

TEST_F(SortWindowTest, EmptyListOpensNothingAndEmptyingTheListCloses) {
    openWindow();
    // With no lines, Execute shows nothing.
    sortWindow->Execute(0);
    EXPECT_FALSE(sortWindow->isVisible());
    // Deleted so that standardList can open a new window over the filled list.
    delete sortWindow;
    standardList();
    sortWindow->Execute(0);
    ASSERT_TRUE(sortWindow->isVisible());
    // Clearing the lines alone does not reach the window; Update passes the change on.
    parts::listStore(main).clearLines();
    sortWindow->Update();
    EXPECT_FALSE(sortWindow->isVisible());
}

TEST_F(SortWindowTest, RebuiltColumnsAreFollowedByCaptionOrTheWindowCloses) {
    standardList();
    sortWindow->Execute(columnOf(u"Interpret"_s));
    type(textBox(), u"Č"_s);
    ASSERT_EQ(results(), QStringList{u"Čierny"_s});
    // The settings hide the title column: "Interpret" moves one place to the left.
    folder.program().columns().table().SetCell(ccVisible, 0, u"0"_s);
    main->createview();
    main->LoadLines(0, int(main->listView()->model()->entries().size()) - 1);
    sortWindow->Update();
    // Update found "Interpret" at its new place by its caption and kept the results.
    EXPECT_EQ(sortWindow->searchColumn(), columnOf(u"Interpret"_s));
    EXPECT_EQ(results(), QStringList{u"Čierny"_s});
    // Then they hide "Interpret" itself.
    folder.program().columns().table().SetCell(ccVisible, 1, u"0"_s);
    main->createview();
    // Rebuilding the view is enough to close the window, before any Update.
    EXPECT_FALSE(sortWindow->isVisible());
    main->LoadLines(0, int(main->listView()->model()->entries().size()) - 1);
    sortWindow->Update();
    EXPECT_FALSE(sortWindow->isVisible());
}

TEST_F(SortWindowTest, EachSearchMenuHasAnItemPerVisibleColumnThatOpensTheWindow) {
    standardList();
    // The menus are checked against one fewer than the model's column total.
    const int visible = main->listView()->model()->columnTotal() - 1;
    ASSERT_EQ(parts::menu(main, "SearchM")->actions().size(), visible);
    // Menu items follow the column order, so a column's index picks its item.
    parts::menu(main, "SearchM")->actions()[columnOf(u"Rok"_s)]->trigger();
    ASSERT_TRUE(sortWindow->isVisible());
    EXPECT_EQ(sortWindow->windowTitle(), u"Vyhľadávanie - Rok"_s);
    // Rok is searched by year (mode 2); Interpret below is searched as text (mode 0).
    EXPECT_EQ(sortWindow->searchMode(), 2);
    sortWindow->close();
    // The pop-up menu builds its own just before it opens.
    emit parts::menu(main, "ViewPopup")->aboutToShow();
    ASSERT_EQ(parts::menu(main, "SearchP")->actions().size(), visible);
    parts::menu(main, "SearchP")->actions()[columnOf(u"Interpret"_s)]->trigger();
    ASSERT_TRUE(sortWindow->isVisible());
    EXPECT_EQ(sortWindow->searchCaption(), u"Interpret"_s);
    EXPECT_EQ(sortWindow->searchMode(), 0);
}

TEST_F(SortWindowTest, KeepsItsPlaceSizeAndFilterOption) {
    standardList();
    sortWindow->Execute(0);
    // Place and size are set while the window is shown; only the size is checked after it reopens.
    sortWindow->setGeometry(140, 160, 320, 340);
    toggle(filterBox());
    // Deleting the window stores its geometry and its filter option.
    delete sortWindow;
    openWindow();
    EXPECT_FALSE(filterBox()->isChecked());
    EXPECT_EQ(sortWindow->width(), 320);
    EXPECT_EQ(sortWindow->height(), 340);
}

} // namespace
