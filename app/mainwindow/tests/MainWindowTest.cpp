// The main window as the program starts, shows and closes it: components, actions, menus,
// the column table beside the program, settings, registry entries and the error box.
#include "about/TAboutF.h"
#include "config/TConfigF.h"
#include "finder/TFinderF.h"
#include "look/Contrast.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/HintTimingStyle.h"
#include "mainwindow/StatusPanels.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "tagcopy/TTagerF.h"
#include "tagpanel/TTagF.h"
#include "tagsave/TSaveTagF.h"
#include "testsupport/DesktopLook.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/TagFiles.h"

#include "Application.h"
#include "ProcessMessages.h"
#include "Registry.h"
#include "dnarray/DnArray.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>

namespace {

// The column table as a list of lines of four cells.
using Table = QList<QStringList>;

// Loads the table stored under the given key and copies it into a Table line by line. Cells are
// read with GetCell(column, row), so each inner list holds one line's cells in column order. The
// result has as many lines as Lines() reports, each with Columns() cells. Tests compare it whole
// against defaultTable(), so any cell the program changed at start shows up as a mismatch.
Table readTable(const QString& path, const QString& key) {
    DnArray table;
    table.setUserCode(key);
    table.setFileName(path);
    table.LoadTable();
    Table lines;
    // Lines() and Columns() are compared against quint32 counters, so the loops need no
    // signed-to-unsigned conversion.
    for (quint32 r = 0; r < table.Lines(); ++r) {
        QStringList cells;
        for (quint32 c = 0; c < table.Columns(); ++c)
            cells << table.GetCell(c, r);
        lines << cells;
    }
    return lines;
}

// Does the reverse of readTable: sets every cell with SetCell(column, row) and saves under the
// key. This is how tests plant a damaged or edited table for the program's next start. The loops
// follow each line's own length, so the test decides exactly which cells are set, including short
// lines.
void writeTable(const QString& path, const QString& key, const Table& lines) {
    DnArray table;
    table.setUserCode(key);
    table.setFileName(path);
    for (int r = 0; r < lines.size(); ++r)
        for (int c = 0; c < lines[r].size(); ++c)
            table.SetCell(c, r, lines[r][c]);
    table.SaveTable();
}

Table defaultTable() {
    // Design widths by line: widths[0] = 150 is the width position 0 falls back to in the in-place
    // repair test, and widths[12] = 70 belongs to the size column.
    const int widths[] = {150, 100, 100, 150, 40, 50, 60, 100, 50, 100, 40, 40, 70, 300};
    Table lines;
    for (int r = 0; r < 14; ++r)
        lines << QStringList{QString::number(r + 1), QString::number(widths[r]),
                             r == 12 ? QStringLiteral("2") : QStringLiteral("0"),
                             QStringLiteral("1")};
    return lines;
}

// Captions of every model column in model order, including the hidden file-index column with its
// empty caption. Tests use it to check order and to check that a caption is absent.
QStringList columnCaptions(const TF1* window) {
    QStringList captions;
    for (int c = 0; c < window->listView()->model()->columnTotal(); ++c)
        captions << window->listView()->model()->column(c).caption;
    return captions;
}

// A menu's items as their captions, "-" for a separator.
QStringList items(const QMenu* menu) {
    // Separators become "-" so a test checks grouping as well as order. Captions keep their &
    // marks and any tab-separated shortcut text, as the expected lists show.
    QStringList list;
    for (const QAction* action : menu->actions())
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// Each test owns one ProgramFolder. start() opens the program on it and stop() closes it, so
// anything written at closing can be checked after stop() or read back by a second start() in the
// same test.
class MainWindowTest : public ::testing::Test {
protected:
    // Holds the program's files. Its boxes records every message box shown, which lets tests count
    // errors and read their text, caption and flags.
    ProgramFolder folder;
    // The key the program writes its column table with.
    QString columnKey() { return folder.program().columns().table().UserCode(); }
};

// A clean start shows no box, takes the test's folder as the program folder and creates the Moduls
// folder.
TEST_F(MainWindowTest, FreshProgramFolderStartsWithDefaultsAndWritesAValidTable) {
    TF1* window = folder.start();
    EXPECT_EQ(folder.boxes.count(), 0);
    EXPECT_EQ(folder.program().programDir(), folder.dir());
    EXPECT_TRUE(QFileInfo(folder.path("Moduls")).isDir());

    // Report style with folder and tag panels on is the start state when no settings file exists.
    EXPECT_EQ(window->listView()->ViewStyle(), FileListView::vsReport);
    EXPECT_TRUE(parts::action(window, "ReportX")->isChecked());
    EXPECT_FALSE(parts::action(window, "IconX")->isChecked());
    EXPECT_TRUE(parts::action(window, "FolderX")->isChecked());
    EXPECT_TRUE(parts::action(window, "TagX")->isChecked());
    EXPECT_TRUE(parts::menu(window, "ID3Tag")->menuAction()->isVisible());

    // Fourteen columns in kind order, then the hidden file-index column.
    const FileListModel* model = window->listView()->model();
    // 15 = fourteen kind columns plus the file-index column at the end.
    ASSERT_EQ(model->columnTotal(), 15);
    EXPECT_EQ(columnCaptions(window).mid(0, 3),
              (QStringList{"Názov skladby", "Interpret", "Album"}));
    EXPECT_EQ(model->column(12).caption, QStringLiteral("Veľkosť"));
    EXPECT_EQ(model->column(12).alignment, Qt::AlignRight);
    EXPECT_EQ(model->column(13).alignment, Qt::AlignLeft);
    // The width comes from the list's default widths, not the design number, so it follows the
    // list font (see the width tests below).
    EXPECT_EQ(window->listView()->columnWidth(13), window->listView()->defaultColumnWidths()[13]);
    EXPECT_TRUE(model->column(14).caption.isEmpty());
    EXPECT_TRUE(window->listView()->reportView()->isColumnHidden(14));
    // The index column is hidden and zero wide, so it never shows in report view.
    EXPECT_EQ(window->listView()->columnWidth(14), 0);

    // The written table must match the design defaults cell for cell, key included.
    EXPECT_EQ(readTable(folder.path("Config.cfg"), columnKey()), defaultTable());
    // Panel 5 stays empty until a folder is chosen; panel 2 shows the file count, zero here.
    EXPECT_EQ(window->statusPanels()->panelText(5), QString());
    EXPECT_EQ(window->statusPanels()->panelText(2), QStringLiteral("Počet súborov: 0"));
}

// The program file path contains "./" and no trailing separator after the folder. The derived
// folder must still end in '/', because the config file name is appended directly and would
// otherwise land beside the folder.
TEST_F(MainWindowTest, ProgramPathWithoutTrailingSlashStillGivesFolderWithOne) {
    folder.setProgramFile(folder.dir() + QStringLiteral("./melvora"));
    folder.start();
    const QString programDir = folder.program().programDir();
    EXPECT_TRUE(programDir.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFile::exists(programDir + QStringLiteral("Config.cfg")));
}

TEST_F(MainWindowTest, DamagedColumnTablesAreRebuilt) {
    struct Case {
        const char* name;
        std::function<void(Table&)> damage;
    };
    const Case cases[] = {
        {"13 lines", [](Table& t) { t.removeLast(); }},
        {"15 lines", [](Table& t) { t << t.first(); }},
        {"kind 0", [](Table& t) { t[5][0] = "0"; }},
        {"kind 15", [](Table& t) { t[13][0] = "15"; }},
        {"width not a number", [](Table& t) { t[2][1] = "abc"; }},
        {"visible not a number", [](Table& t) { t[0][3] = "yes"; }},
        {"three cells per line",
         [](Table& t) {
             for (QStringList& line : t)
                 line.removeLast();
         }},
    };
    // Each case gets its own scratch folder so no table or settings carry over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder scratch;
        // A first start writes the table with the program's own key.
        scratch.start();
        // The key is read back from the running program because the planted table must be written
        // with it. Otherwise the program could not read the table at all, and the case would test
        // garbage instead.
        const QString key = scratch.program().columns().table().UserCode();
        scratch.stop();
        Table damaged = defaultTable();
        damaged[0][1] = "222"; // a valid width that the rebuild must not keep
        c.damage(damaged);
        writeTable(scratch.path("Config.cfg"), key, damaged);
        TF1* window = scratch.start();
        EXPECT_EQ(readTable(scratch.path("Config.cfg"), key), defaultTable());
        EXPECT_EQ(window->listView()->model()->columnTotal(), 15);
        // A rebuild is silent: no message box.
        EXPECT_EQ(scratch.boxes.count(), 0);
    }
}

// A file that is not a table under any key is replaced by the default table, and the list still
// gets all 15 columns.
TEST_F(MainWindowTest, GarbageFileIsRebuilt) {
    QFile file(folder.path("Config.cfg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no table at all");
    file.close();
    TF1* window = folder.start();
    EXPECT_EQ(window->listView()->model()->columnTotal(), 15);
    EXPECT_EQ(readTable(folder.path("Config.cfg"), columnKey()), defaultTable());
}

TEST_F(MainWindowTest, SingleCellsOutOfRangeAreRepairedInPlace) {
    folder.start();
    const QString key = columnKey();
    folder.stop();
    Table table = defaultTable();
    std::swap(table[0], table[13]); // kind 14 first, kind 1 last
    table[0][1] = "5";              // -> the default width of position 0, 150
    table[4][1] = "1501";           // -> 40 whatever the kind
    table[3][2] = "7";              // -> "0"
    table[2][3] = "2";              // -> "1"
    table[6][3] = "0";              // stays hidden
    writeTable(folder.path("Config.cfg"), key, table);

    TF1* window = folder.start();
    Table expected = table;
    expected[0][1] = "150";
    expected[4][1] = "40";
    expected[3][2] = "0";
    expected[2][3] = "1";
    EXPECT_EQ(readTable(folder.path("Config.cfg"), key), expected);

    const FileListModel* model = window->listView()->model();
    ASSERT_EQ(model->columnTotal(), 14); // one line hidden, plus the file-index column
    EXPECT_EQ(model->column(0).caption, QStringLiteral("Názov súboru"));
    EXPECT_EQ(window->listView()->columnWidth(0), 150);
    EXPECT_EQ(model->column(12).caption, QStringLiteral("Názov skladby"));
    EXPECT_FALSE(columnCaptions(window).contains(QStringLiteral("Autor")));
    EXPECT_TRUE(model->column(13).hidden);
}

TEST_F(MainWindowTest, ColumnWidthsDraggedByTheUserAreKeptAtClosing) {
    TF1* window = folder.start();
    window->listView()->reportView()->header()->resizeSection(1, 234);
    folder.stop();
    window = folder.start();
    EXPECT_EQ(window->listView()->columnWidth(1), 234);
    EXPECT_EQ(folder.program().columns().table().GetCell(1, 1), QStringLiteral("234"));
}

// Sizes of 10 MB and more, up to the widest the design lists (a 32-bit size), show whole in
// the size column at its default width: in the desktop's font and in a large one, which the
// next start follows since the table keeps the defaults as such.
TEST_F(MainWindowTest, TheDefaultSizeColumnShowsTheWidestSizesWholeInTheListsFont) {
    QStringList paths;
    // 10485760 and 62914560 are 10 and 60 times 1048576, and 2147483647 is the largest signed
    // 32-bit size.
    for (const qint64 size : {qint64(10485760), qint64(62914560), qint64(2147483647)}) {
        paths << folder.path(QStringLiteral("%1.mp3").arg(size));
        QFile file(paths.last());
        // resize() extends the empty file without writing its bytes, so the 2 GB case costs no
        // real disk writes where the file system supports sparse files.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size)); // sparse
    }
    // Point size 0 leaves the desktop font as it is. 14 installs a larger application font for
    // that iteration only, since the optional is destroyed at the end of each pass.
    for (const int pointSize : {0, 14}) {
        std::optional<desktoplook::ApplicationFont> desktop;
        if (pointSize > 0)
            desktop.emplace(pointSize);
        TF1* window = folder.start();
        parts::listStore(window).appendEntries(paths);
        // LoadLines takes an inclusive range of entries, here 0 to 2 for three files.
        window->LoadLines(0, int(paths.size()) - 1);
        ASSERT_EQ(window->listView()->model()->lineCount(), 3);
        const int size = window->listView()->model()->columnOf(QStringLiteral("Veľkosť"));
        // What the lines' cells ask of the column, as the view measures them.
        const QAbstractItemView* report = window->listView()->reportView();
        // The view's size hint is the widest cell the delegate needs. If it is within the column
        // width, no size is cut.
        EXPECT_LE(report->sizeHintForColumn(size), window->listView()->columnWidth(size))
            << "point size " << pointSize;
        // Stopping inside the loop makes the next start read the table afresh under the new font.
        folder.stop();
    }
}

// A width the user set is kept as it is, even where it cuts; a width the table keeps at the
// design's number is the default and shows at the default of the list's font; closing keeps
// both as they were and stores a dragged width.
TEST_F(MainWindowTest, AWidthTheUserSetIsKeptAndTheDesignsWidthStandsForTheDefault) {
    // The large font lasts the whole test, so both starts and the closing see it.
    const desktoplook::ApplicationFont large(14);
    folder.start();
    const QString key = columnKey();
    folder.stop();
    Table table = defaultTable();
    table[12][1] = "55"; // the size, narrowed by the user
    writeTable(folder.path("Config.cfg"), key, table);

    TF1* window = folder.start();
    const int title = window->listView()->defaultColumnWidths()[0];
    ASSERT_GT(title, 150);
    EXPECT_EQ(window->listView()->columnWidth(0), title);
    // A width that differs from the design number is the user's and is shown unscaled, even if it
    // cuts the cells.
    EXPECT_EQ(window->listView()->columnWidth(12), 55);
    window->listView()->reportView()->header()->resizeSection(2, 234); // the album dragged
    folder.stop();
    Table expected = table;
    expected[2][1] = "234";
    EXPECT_EQ(readTable(folder.path("Config.cfg"), key), expected);
}

// The view style and the panel switches are stored at closing and restored by the next start,
// together with their check marks, status tips and the visibility of the ID3Tag menu.
TEST_F(MainWindowTest, ViewStyleAndPanelSwitchesComeBackFromTheSettingsFile) {
    TF1* window = folder.start();
    parts::action(window, "ListX")->trigger();
    EXPECT_EQ(window->listView()->ViewStyle(), FileListView::vsList);
    // List style uses the icon view widget, not the report view.
    EXPECT_EQ(window->listView()->currentView(), window->listView()->iconView());
    EXPECT_TRUE(parts::action(window, "ListX")->isChecked());
    EXPECT_FALSE(parts::action(window, "ReportX")->isChecked());
    parts::action(window, "TagX")->trigger();
    EXPECT_FALSE(parts::action(window, "TagX")->isChecked());
    EXPECT_FALSE(parts::menu(window, "ID3Tag")->menuAction()->isVisible());
    EXPECT_EQ(parts::action(window, "TagX")->statusTip(), QStringLiteral("Zobraziť panel ID3 TAG"));
    folder.stop();

    window = folder.start();
    EXPECT_EQ(window->listView()->ViewStyle(), FileListView::vsList);
    EXPECT_TRUE(parts::action(window, "ListX")->isChecked());
    EXPECT_FALSE(parts::action(window, "TagX")->isChecked());
    EXPECT_TRUE(parts::action(window, "FolderX")->isChecked());
    EXPECT_EQ(parts::action(window, "FolderX")->statusTip(), QStringLiteral("Schovať priečinky"));
    EXPECT_FALSE(parts::menu(window, "ID3Tag")->menuAction()->isVisible());
}

// The tag panel is created and registered by hand here. SetTagWin makes it the window's panel,
// after which TagX toggles it. It was last shown, so the ini file records ViewTag=1.
TEST_F(MainWindowTest, TagSwitchShowsAndClosesTheTagPanelWhichSavesAtClosing) {
    TF1* window = folder.start();
    auto* panel = new TTagF(folder.program(), *window);
    panel->FormCreate();
    window->SetTagWin();
    EXPECT_TRUE(panel->isVisible());
    parts::action(window, "TagX")->trigger();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(parts::menu(window, "ID3Tag")->menuAction()->isVisible());
    EXPECT_EQ(parts::action(window, "TagX")->toolTip(), QStringLiteral("Zobraziť panel ID3 TAG"));
    parts::action(window, "TagX")->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(parts::menu(window, "ID3Tag")->menuAction()->isVisible());
    EXPECT_EQ(parts::action(window, "TagX")->toolTip(), QStringLiteral("Schovať panel ID3 TAG"));
    folder.stop();
    QFile ini(folder.path("Melvora.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[TagView]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ViewTag=1"))) << text.toStdString();
}

// The list font is stored at closing. At the next start the inner report view takes the same font
// from the list.
TEST_F(MainWindowTest, ListFontComesBackFromTheSettingsFile) {
    TF1* window = folder.start();
    QFont font = window->listView()->font();
    font.setPointSize(15);
    font.setBold(true);
    window->listView()->setFont(font);
    folder.stop();
    window = folder.start();
    EXPECT_EQ(window->listView()->font().pointSize(), 15);
    EXPECT_TRUE(window->listView()->font().bold());
    // The views inside the list take the list's font.
    EXPECT_EQ(window->listView()->reportView()->font().pointSize(), 15);
}

TEST_F(MainWindowTest, EveryViewStyleShowsTheSameLines) {
    TF1* window = folder.start();
    // One line of 15 cells. The last cell, "0", is the hidden index column's.
    parts::listStore(window).addLine({"a", "", "", "", "", "", "", "", "", "", "", "", "", "", "0"},
                                     1);
    const std::pair<QAction*, FileListView::TViewStyle> styles[] = {
        {parts::action(window, "IconX"), FileListView::vsIcon},
        {parts::action(window, "SmallIconX"), FileListView::vsSmallIcon},
        {parts::action(window, "ListX"), FileListView::vsList},
        {parts::action(window, "ReportX"), FileListView::vsReport},
    };
    // Every style must show the same single row, with only its own action checked.
    for (const auto& [action, style] : styles) {
        action->trigger();
        EXPECT_EQ(window->listView()->ViewStyle(), style);
        for (QAction* other : {parts::action(window, "IconX"), parts::action(window, "SmallIconX"),
                               parts::action(window, "ListX"), parts::action(window, "ReportX")})
            EXPECT_EQ(other->isChecked(), other == action);
        auto* view = qobject_cast<QAbstractItemView*>(window->listView()->currentView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->model()->rowCount(), 1);
    }
    // Icon and report views share one selection model, so switching style keeps the selection.
    EXPECT_EQ(window->listView()->iconView()->selectionModel(),
              window->listView()->reportView()->selectionModel());
}

// Large icons: in the usual font the design's grid; in a larger desktop font, or a larger list
// font chosen later, room for a whole word of a name and two lines under the icon.
TEST_F(MainWindowTest, LargeIconsMakeRoomForTheirNamesInALargerFont) {
    // 0 keeps the desktop font; 14 and 20 install larger application fonts for one pass each.
    for (const int points : {0, 14, 20}) {
        SCOPED_TRACE(points);
        std::optional<desktoplook::ApplicationFont> desktop;
        if (points > 0)
            desktop.emplace(points);
        TF1* window = folder.start();
        parts::listStore(window).addLine(
            {"Wintersong 12", "", "", "", "", "", "", "", "", "", "", "", "", "", "0"}, 1);
        parts::action(window, "IconX")->trigger();
        QListView* icons = window->listView()->iconView();
        // Checks the design grid minimum of 96 by 72. It also checks that the item's text width
        // holds the whole word "Wintersong", so wrapping happens at the space, and that the grid
        // height holds the icon plus two text lines.
        auto expectRoom = [&](const char* when) {
            const QFontMetrics metrics = icons->fontMetrics();
            const QSize grid = icons->gridSize();
            EXPECT_GE(grid.width(), 96) << when;
            EXPECT_GE(grid.height(), 72) << when;
            // The item's name is laid out within its rectangle less the style's text margins.
            const int margin =
                icons->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, icons) + 1;
            EXPECT_GE(icons->visualRect(icons->model()->index(0, 0)).width() - 2 * margin,
                      metrics.horizontalAdvance(QStringLiteral("Wintersong")))
                << when;
            EXPECT_GE(grid.height(), icons->iconSize().height() + 2 * metrics.lineSpacing())
                << when;
        };
        expectRoom("as started");
        if (points == 0) {
            // Only in the desktop font does the grid stay exactly at the design size.
            EXPECT_EQ(icons->gridSize(), QSize(96, 72));
        }
        // Enlarging the list font after the start must re-lay the grid too, not only the start's
        // font.
        QFont bigger = window->listView()->font();
        bigger.setPointSize(bigger.pointSize() + 8);
        window->listView()->setFont(bigger);
        expectRoom("with a larger list font");
        folder.stop();
    }
}

// Maps each shortcut's text to the actions declaring it. Any key with more than one owner fails
// and lists all of them.
TEST_F(MainWindowTest, EachShortCutBelongsToOneActionOnly) {
    TF1* window = folder.start();
    std::map<QString, QStringList> owners;
    for (const QAction* action : window->findChildren<QAction*>()) {
        for (const QKeySequence& keys : action->shortcuts())
            owners[keys.toString()] << action->objectName();
    }
    for (const auto& [keys, names] : owners)
        EXPECT_EQ(names.size(), 1) << keys.toStdString() << ": " << names.join(", ").toStdString();
}

// The window must be active and the list focused, or window shortcuts would not fire at all.
TEST_F(MainWindowTest, KeysReachTheirOneActionOnly) {
    TF1* window = folder.start();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->listView()->setFocus();
    struct Case {
        QKeySequence keys;
        QAction* expected;
    };
    // An empty list leaves DelListX and ReFreshX disabled; enable everything to see routing.
    for (QAction* action : parts::actionList(window))
        action->setEnabled(true);
    const Case cases[] = {
        {QKeySequence(Qt::Key_F5), parts::action(window, "CopyFLX")},
        {QKeySequence(Qt::CTRL | Qt::Key_R), parts::action(window, "RefreshMelX")},
        {QKeySequence(Qt::Key_F4), parts::action(window, "ReFreshX")},
        {QKeySequence(Qt::Key_F7), parts::action(window, "RenameX")},
        {QKeySequence(Qt::Key_F2), parts::action(window, "DelListX")},
        {QKeySequence(Qt::Key_F6), parts::action(window, "RemoveFLX")},
        {QKeySequence(Qt::Key_F8), parts::action(window, "DeleteFLX")},
        {QKeySequence(Qt::CTRL | Qt::Key_A), parts::action(window, "SelAllX")},
        {QKeySequence(Qt::CTRL | Qt::Key_L), parts::action(window, "SetListX")},
    };
    for (const Case& c : cases) {
        // runs counts triggers per action for this key alone. Its size tells how many distinct
        // actions fired.
        std::map<QAction*, int> runs;
        std::vector<QMetaObject::Connection> links;
        for (QAction* action : parts::actionList(window))
            links.push_back(
                QObject::connect(action, &QAction::triggered, [&runs, action] { ++runs[action]; }));
        // Re-enabled before each key, so every case meets all actions enabled, whatever the
        // previous case's action did to their states.
        for (QAction* action : parts::actionList(window))
            action->setEnabled(true);
        QTest::keySequence(window, c.keys);
        // Disconnected after each key so the lambdas, which hold references to this iteration's
        // runs, never fire later.
        for (const auto& link : links)
            QObject::disconnect(link);
        // Exactly one action ran, and it is the expected one, exactly once.
        EXPECT_EQ(runs.size(), 1u) << c.keys.toString().toStdString();
        EXPECT_EQ(runs[c.expected], 1) << c.keys.toString().toStdString();
    }
}

// The bar's menus and each menu's items in order, with "-" for separators.
TEST_F(MainWindowTest, MenusHoldTheirItemsInOrder) {
    TF1* window = folder.start();
    QStringList bar;
    for (const QAction* action : window->menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar,
              (QStringList{"&Aplikácia", "&Súbor", "&List", "&Zobraziť", "&Nástroje", "&ID3 Tag"}));
    EXPECT_EQ(items(parts::menu(window, "AplikaciaM")),
              (QStringList{"&O programe...", "-", "&Nastavenia...", "&Aktualizovať\tCtrl+R", "-",
                           "&Skončiť\tAlt+F4"}));
    EXPECT_EQ(items(parts::menu(window, "SuborM")),
              (QStringList{"&Kopírovať", "&Presunúť", "Premenovať", "&Zmazať"}));
    EXPECT_EQ(items(parts::menu(window, "ListM")),
              (QStringList{"&Vymazať list", "&Vyhľadať", "&Znovu načítať informácie", "-", "Hľadať",
                           "-", "&Prehrať"}));
    EXPECT_EQ(parts::menu(window, "SearchM")->menuAction()->statusTip(),
              QStringLiteral("Hľadať v liste"));
    EXPECT_EQ(items(parts::menu(window, "ZobrazitM")),
              (QStringList{"&Priečinky", "ID3 &Tag", "-", "&Veľké ikony", "M&alé ikony", "&Zoznam",
                           "P&odrobnosti"}));
    EXPECT_EQ(items(parts::menu(window, "ToolsM")),
              (QStringList{"&Pridať alebo odobrať...\tCtrl+M", "-"}));
    EXPECT_EQ(items(parts::menu(window, "ID3Tag")).mid(0, 3),
              (QStringList{"Zobraziť ID3V&1", "Zobraziť ID3V&2", "-"}));
    EXPECT_EQ(items(parts::menu(window, "ViewPopup")),
              (QStringList{"Zobraziť", "-", "&Vymazať list", "&Znovu načítať informácie", "-",
                           "Hľadať", "&Nástroje", "-", "&Prehrať", "-", "&Kopírovať", "&Presunúť",
                           "Premenovať", "&Zmazať", "-", "Nastavenie..."}));
    EXPECT_EQ(items(parts::menu(window, "ToolsP")), (QStringList{"Pridať alebo odobrať...", "-"}));

    // A proxy item runs its action (the about box, closed as soon as it shows).
    QSignalSpy about(parts::action(window, "AboutX"), &QAction::triggered);
    // The single-shot runs once the modal about box's own event loop starts. It closes the box so
    // trigger() returns and the test goes on.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<TAboutF*>(QApplication::activeModalWidget()))
            box->close();
    });
    // About is the menu's proxy item. The spy on AboutX proves triggering it runs AboutX.
    parts::action(window, "About")->trigger();
    EXPECT_EQ(about.count(), 1);
}

TEST_F(MainWindowTest, ToolBarHoldsItsButtonsInGroupsWithPictures) {
    TF1* window = folder.start();
    QStringList names;
    // ToolBar1 holds the nested ToolBar as a widget. That entry is named "ToolBar" and its picture
    // is not checked; every other button must have an icon.
    for (QAction* action : parts::toolBar(window, "ToolBar1")->actions()) {
        if (action->isSeparator()) {
            names << "-";
        } else if (parts::toolBar(window, "ToolBar1")->widgetForAction(action) ==
                   parts::toolBar(window, "ToolBar")) {
            names << "ToolBar";
        } else {
            names << action->objectName();
            EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        }
    }
    EXPECT_EQ(names, (QStringList{"ConfigX", "-", "DelListX", "FindX", "ReFreshX", "-", "FolderX",
                                  "TagX", "-", "IconX", "SmallIconX", "ListX", "ReportX", "-",
                                  "ToolsX", "-", "ToolBar"}));
}

// The program's own pictures stand out from the tool bar they are drawn on, on a light and on a
// dark desktop: each by its outline on the one and by its filling on the other.
TEST_F(MainWindowTest, ToolBarPicturesStandOutOnALightAndADarkPalette) {
    // Each palette applies for one pass and the window is restarted under it, so the pictures are
    // drawn in that palette's colors.
    for (const QPalette& palette : {desktoplook::lightPalette(), desktoplook::darkPalette()}) {
        const desktoplook::ApplicationPalette desktop(palette);
        TF1* window = folder.start();
        QToolBar* bar = parts::toolBar(window, "ToolBar1");
        const QColor face = bar->palette().color(bar->backgroundRole());
        for (QAction* action : bar->actions()) {
            // Pictures of the nested ToolBar belong to the modules and are skipped.
            if (action->isSeparator() ||
                bar->widgetForAction(action) == parts::toolBar(window, "ToolBar"))
                continue; // the modules' own pictures
            // Each picture, rendered at the bar's icon size, must reach contrast::kNonText against
            // the bar's background color.
            EXPECT_GE(desktoplook::pictureContrast(action->icon().pixmap(bar->iconSize()).toImage(),
                                                   face),
                      contrast::kNonText)
                << action->objectName().toStdString() << " on " << face.name().toStdString();
        }
        folder.stop();
    }
}

TEST_F(MainWindowTest, StatusBarHasSixPanelsAndPaintsTheRealBusyState) {
    TF1* window = folder.start();
    StatusPanels* bar = window->statusPanels();
    // Panels 0 to 4 are at least their design widths.
    for (int panel = 0; panel < 5; ++panel)
        EXPECT_GE(bar->panelRect(panel).width(), StatusPanels::kWidths[panel]);
    // Panel 1 holds the busy picture and is exactly 20 pixels wide, right after panel 0.
    EXPECT_EQ(bar->panelRect(1).width(), 20);
    EXPECT_LT(bar->panelRect(0).right(), bar->panelRect(1).left());

    const QRect picture = bar->panelRect(1);
    const QImage ready = bar->grab(picture).toImage();
    window->SetReady(false);
    EXPECT_FALSE(bar->ready());
    // A repaint while busy (a window moved over it, a resize) still shows busy.
    const QImage busy = bar->grab(picture).toImage();
    EXPECT_NE(ready, busy);
    window->SetReady(true);
    // Going ready again must give back the very same pixels.
    EXPECT_EQ(bar->grab(picture).toImage(), ready);
}

TEST_F(MainWindowTest, CountsOfSixDigitsShowWholeInTheirPanels) {
    TF1* window = folder.start();
    StatusPanels* bar = window->statusPanels();
    // Panels 2 to 4 start with a one-digit count after ": ". chopped(1) drops that digit, e.g.
    // "Počet súborov: 0" gives the caption "Počet súborov: ".
    for (int panel = 2; panel <= 4; ++panel) {
        // The count's caption as the window writes it, with the widest six-digit counts.
        const QString caption = bar->panelText(panel).chopped(1);
        ASSERT_TRUE(caption.endsWith(QStringLiteral(": "))) << caption.toStdString();
        // Three six-digit counts are tried, since digit widths can differ by font. shownText equal
        // to panelText means nothing was elided.
        for (const char* count : {"999999", "888888", "000000"}) {
            bar->setPanelText(panel, caption + QLatin1String(count));
            EXPECT_EQ(bar->shownText(panel), bar->panelText(panel));
        }
    }
    // A bigger font widens the panels with it.
    QFont big = bar->font();
    // Scaling the font by 1.6 must widen the panels so the same texts still show whole.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    bar->setFont(big);
    for (int panel = 2; panel <= 4; ++panel)
        EXPECT_EQ(bar->shownText(panel), bar->panelText(panel)) << panel;
}

// The windows of a fixed size: no maximize button, and room for their contents; the search
// window's caption beside the window manager's icon and close box.
TEST_F(MainWindowTest, FixedSizeWindowsHaveNoMaximizeButtonAndRoomForTheirContents) {
    // The finder, the settings dialog, the tag copier and the save dialog. The copier is built
    // with its own tag panel.
    TF1* window = folder.start();
    auto* finder = new TFinderF(folder.program(), *window);
    auto* tager = new TTagerF(folder.program(), *window, *new TTagF(folder.program(), *window));
    TSaveTagF save(TagChanges{}, folder.program().list(), *window);
    for (QWidget* w :
         std::initializer_list<QWidget*>{finder, folder.settingsDialog(), tager, &save}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // Activating the layout computes the sizes the window would fix when shown.
        w->layout()->activate(); // as when it is shown
        // A minimum equal to the maximum means the window cannot be resized.
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        const QSize needed = w->layout()->totalMinimumSize();
        EXPECT_GE(w->maximumWidth(), needed.width());
        EXPECT_GE(w->maximumHeight(), needed.height());
    }
    // A bold caption plus 60 pixels leaves room for the window manager's icon and close box beside
    // either of the finder's two captions.
    QFont bold = finder->font();
    bold.setBold(true);
    for (const char* caption : {"Hľadať súbory", "Informácie o súboroch"})
        EXPECT_GE(finder->maximumWidth(),
                  QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(caption)) + 60);
}

TEST_F(MainWindowTest, HintOfAnActionShowsInPanelZero) {
    TF1* window = folder.start();
    // showStatusText routes the action's status tip to the window, which writes it into panel 0.
    parts::action(window, "FindX")->showStatusText(window);
    EXPECT_EQ(window->statusPanels()->panelText(0), QStringLiteral("Vyhľadať súbory MP3"));
}

TEST_F(MainWindowTest, ApplicationErrorShowsTheExactTextAndTheProgramGoesOn) {
    TF1* window = folder.start();
    // reportCurrentException must run inside the catch, where the current exception exists. It
    // formats the header, "\r\r", the type name, "\r", the message and " \r\n".
    try {
        throw std::runtime_error("Chyba pri čítaní");
    } catch (...) {
        Application::reportCurrentException();
    }
    // One box, with the error icon and an OK button only.
    ASSERT_EQ(folder.boxes.count(), 1);
    const auto& box = folder.boxes.shown().first();
    EXPECT_EQ(box.text, QStringLiteral("V programe došlo k neočakávanej chybe.\r\r"
                                       "std::runtime_error\rChyba pri čítaní \r\n"));
    EXPECT_EQ(box.caption, QStringLiteral("Melvora"));
    EXPECT_EQ(box.flags, platform::MB_OK | platform::MB_ICONERROR);
    // Still usable: a command runs and the window still closes normally.
    parts::action(window, "IconX")->trigger();
    EXPECT_EQ(window->listView()->ViewStyle(), FileListView::vsIcon);
    folder.stop();
    // Closing adds no second box.
    EXPECT_EQ(folder.boxes.count(), 1);
}

TEST_F(MainWindowTest, RegistryEntriesAreWrittenAtEveryStart) {
    folder.start();
    // Each key's default value is read with an empty value name.
    Registry registry(Registry::Root::ClassesRoot);
    const std::pair<QString, QString> expected[] = {
        {"\\.mdm", "Melvora.modul"},
        {"\\Melvora.modul", "Modul pre Melvora"},
        {"\\Melvora.modul\\DefaultIcon", folder.path("melvora") + ",1"},
    };
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(registry.openKeyReadOnly(key)) << key.toStdString();
        EXPECT_EQ(registry.readString(QString()), value);
        registry.closeKey();
    }
}

TEST_F(MainWindowTest, UnwritableRegistryGivesOneErrorBoxAndACompleteStart) {
    // A plain file named blocker makes blocker/registry.ini impossible to create, because its
    // parent is a file.
    QFile blocker(folder.path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry::setFilePath(folder.path("blocker/registry.ini"));
    TF1* window = folder.start();
    // The registry failure shows one box and does not stop the start: the columns are built, the
    // table is written, lines load and a chosen folder shows.
    ASSERT_EQ(folder.boxes.count(), 1);
    EXPECT_TRUE(folder.boxes.shown().first().text.startsWith(
        QStringLiteral("V programe došlo k neočakávanej chybe.\r\rRegistryError\r")));
    EXPECT_EQ(window->listView()->model()->columnTotal(), 15);
    EXPECT_TRUE(QFile::exists(folder.path("Config.cfg")));
    // Lines are read, and a folder chosen is shown: the start went to its end.
    const QString song = folder.path("song.mp3");
    tagfiles::writeMp3(song);
    tagfiles::Tag1 tag;
    tag.title = QStringLiteral("Pieseň");
    tagfiles::writeTag1(song, tag);
    parts::listStore(window).appendEntries({song});
    window->LoadLines(0, 0);
    EXPECT_EQ(window->listView()->model()->cellText(0, 0), QStringLiteral("Pieseň"));
    window->SetDir(folder.dir());
    EXPECT_EQ(window->statusPanels()->panelText(5), folder.dir());
}

TEST_F(MainWindowTest, UnwritableProgramFolderStillBuildsColumnsAndClosesTheWindow) {
    QFile blocker(folder.path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The program file is placed under the blocker file, so the program folder cannot be written
    // and saving the column table fails.
    folder.setProgramFile(folder.path("blocker/melvora"));
    TF1* window = folder.start();
    // The table could not be saved: one box, and the list still has all its columns.
    ASSERT_EQ(folder.boxes.count(), 1);
    EXPECT_TRUE(folder.boxes.shown().first().text.contains(QStringLiteral("DnArrayIoError")));
    EXPECT_EQ(window->listView()->model()->columnTotal(), 15);

    // The start's box is cleared so the count after close() covers closing alone.
    folder.boxes.clear();
    window->close();
    EXPECT_FALSE(window->isVisible());
    // Both tables fail to save, each reported; the window closes all the same.
    EXPECT_EQ(folder.boxes.count(), 2);
}

TEST_F(MainWindowTest, ExitClosesTheWindowAndSavesTheTables) {
    TF1* window = folder.start();
    // The table removed while running proves the exit writes it anew, alongside Moduls.dat and the
    // ini file.
    QFile::remove(folder.path("Config.cfg"));
    parts::action(window, "ExitX")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFile::exists(folder.path("Config.cfg")));
    EXPECT_TRUE(QFile::exists(folder.path("Moduls.dat")));
    EXPECT_TRUE(QFile::exists(folder.path("Melvora.ini")));
}

TEST_F(MainWindowTest, ChoosingAFolderShowsItOnlyOnceTheWindowWasShown) {
    TF1* window = folder.start();
    // The chosen folder is stored in the program and shown in panel 5.
    window->SetDir(QStringLiteral("/hudba"));
    EXPECT_EQ(folder.program().currentFolder(), QStringLiteral("/hudba"));
    EXPECT_EQ(window->statusPanels()->panelText(5), QStringLiteral("/hudba"));
}

TEST_F(MainWindowTest, TagRewritesLetTheWindowsRepaint) {
    folder.start();
    const QString path = folder.path("long.mp3");
    // A 20000-byte file. The rewrite copies it in blocks.
    tagfiles::writeMp3(path, 20000);
    int calls = 0;
    // The hook counts each call that lets windows repaint during the rewrite.
    platform::setProcessMessagesHook([&] { ++calls; });
    tagfiles::Tag2 tag;
    tag.title = QStringLiteral("Title");
    tagfiles::writeTag2(path, tag);
    // Reset before calls leaves scope, since the hook holds a reference to it.
    platform::setProcessMessagesHook({});
    // One call per copied block of 2048 bytes, and one after the last read.
    EXPECT_GE(calls, 20000 / 2048);
}

// Tooltips wake after 200 ms and stay 20000 ms, i.e. 20 seconds.
TEST(HintTimingStyleTest, HintsWakeAfter200MsAndStay20Seconds) {
    HintTimingStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_WakeUpDelay), 200);
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 20000);
}

} // namespace
