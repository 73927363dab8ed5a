// The folder panel: its folder tree as the user clicks it, its docking across restarts of
// the main window, Ctrl+P, and dragging list lines onto a folder.
#include "config/TConfigF.h"
#include "finder/TFinderF.h"
#include "folder/TFolderF.h"
#include "mainwindow/TF1.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/WindowParts.h"

#include "ProcessMessages.h"
#include "QtPrinters.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

class FolderPanelTest : public ListWindowFixture {
protected:
    void SetUp() override {
        for (const char* folder : {"A", "B", "B/Inner"})
            QDir().mkpath(music(QString::fromLatin1(folder)));
        ListWindowFixture::SetUp();
        parts::find<QCheckBox>(config, "AutoFindCH")->setChecked(true);
        parts::find<QCheckBox>(config, "SubDirCH")->setChecked(false);
        parts::find<QCheckBox>(config, "DelPrevCH")->setChecked(true);
    }

    void restart() {
        closeWindows();
        openWindows();
    }

    QByteArray iniText() const {
        QFile ini(programFolder->path(u"Melvora.ini"_s));
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }
};

TEST_F(FolderPanelTest, StartsOnTheStoredFolderAndEveryClickChoosesTheFolder) {
    EXPECT_EQ(folderPanel->SelectedFolder(), music() + u"/"_s);
    EXPECT_EQ(program().currentFolder(), music() + u"/"_s);
    addMp3(u"A/1.mp3"_s);
    // The very first click after start-up counts, and so does the first after a dock.
    clickFolder(music(u"A"_s));
    EXPECT_EQ(program().currentFolder(), music(u"A/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 1);
    folderPanel->DockInto(3);
    folderPanel->DockInto(1);
    clickFolder(music(u"B"_s));
    EXPECT_EQ(program().currentFolder(), music(u"B/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 0);
    // Closing and showing the panel again does not swallow the next click either.
    parts::action(main, "FolderX")->trigger();
    parts::action(main, "FolderX")->trigger();
    clickFolder(music(u"A"_s));
    EXPECT_EQ(program().currentFolder(), music(u"A/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 1);
}

// The tree shows hidden folders as the settings say from the start, before any click: the rows
// the user aims at stay where they were shown.
TEST_F(FolderPanelTest, HiddenFoldersShowAsTheSettingsSayFromTheStart) {
    QDir().mkpath(music(u".skryty"_s));
    for (const char* stored : {"0", "1"}) {
        SCOPED_TRACE(stored);
        closeWindows();
        QFile ini(programFolder->path(u"Melvora.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Folder]\r\nDirectory=" + QFile::encodeName(music()) +
                  "\r\n[Searcher]\r\nFindHideDir=" + stored + "\r\n");
        ini.close();
        openWindows();
        pinTreeToMusic();
        const QModelIndex top = folderTree()->rootIndex();
        QStringList expected = {u"A"_s, u"B"_s};
        if (QByteArray(stored) == "1")
            expected.prepend(u".skryty"_s);
        QStringList shown;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            shown.clear();
            for (int row = 0; row < folderTreeModel()->rowCount(top); ++row)
                shown << folderTreeModel()->index(row, 0, top).data().toString();
            shown.sort();
            return shown == expected;
        })) << shown.join(u',').toStdString();
    }
}

// A right click opens the menu and chooses nothing: on "/" it would otherwise search the disk.
TEST_F(FolderPanelTest, ARightClickOnlyOpensTheMenu) {
    addMp3(u"A/1.mp3"_s);
    addMp3(u"B/2.mp3"_s);
    addMp3(u"B/3.mp3"_s);
    clickFolder(music(u"A"_s));
    ASSERT_EQ(program().currentFolder(), music(u"A/"_s));
    clickFolder(music(u"B"_s), Qt::RightButton);
    QMenu* menu = parts::find<QMenu>(folderPanel, "PMenu");
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    EXPECT_EQ(folderPanel->SelectedFolder(), music(u"A/"_s));
    EXPECT_EQ(program().currentFolder(), music(u"A/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 1);
}

// What the user sees name one folder: the highlight, the focus frame (the current node), the
// main window's folder and the list, whose every file lies in that folder.
class TreeAndList : public FolderPanelTest {
protected:
    void SetUp() override {
        FolderPanelTest::SetUp();
        for (const char* file : {"A/a.mp3", "B/b.mp3", "C/c.mp3", "D/d.mp3"})
            addMp3(QString::fromLatin1(file));
    }

    // The folder the tree highlights, ending in "/"; empty when none.
    static QString highlighted() {
        const QModelIndexList rows = folderTree()->selectionModel()->selectedRows();
        return rows.size() == 1 ? folderTreeModel()->filePath(rows.first()) + u"/"_s : QString();
    }

    void expectAllName(const QString& folder) const {
        const QString expected = music(folder) + u"/"_s;
        EXPECT_EQ(highlighted(), expected);
        EXPECT_EQ(folderPanel->SelectedFolder(), expected);
        EXPECT_EQ(program().currentFolder(), expected);
        const QStringList listed = main->listView()->model()->entries();
        EXPECT_EQ(listed, QStringList{music(folder + u"/"_s + folder.toLower() + u".mp3"_s)});
    }

    // Runs once, at the first time the search or load lets the program process messages.
    static void duringTheSearch(std::function<void()> act) {
        platform::setProcessMessagesHook([act, done = false]() mutable {
            if (!std::exchange(done, true))
                act();
        });
    }
};

// Folders made above the one clicked while its search runs (other programs making folders)
// move its row down: the click still highlights the folder it listed, during the search too.
TEST_F(TreeAndList, FoldersLandingAboveDuringTheSearchLeaveTheHighlightOnTheFolderClicked) {
    showFolder(music(u"C"_s));
    QString highlightedMeanwhile;
    duringTheSearch([&] {
        for (const char* folder : {"0a", "0b"})
            QDir().mkpath(music(QString::fromLatin1(folder)));
        waitForSiblings(folderTreeModel()->index(music(u"A"_s)));
        highlightedMeanwhile = highlighted();
    });
    clickFolder(music(u"C"_s));
    EXPECT_EQ(folderTreeModel()->rowCount(folderTree()->rootIndex()), 6) << "the rows landed";
    EXPECT_EQ(highlightedMeanwhile, music(u"C/"_s));
    expectAllName(u"C"_s);
}

// A folder clicked while another is being listed is listed once that load has ended.
TEST_F(TreeAndList, AFolderClickedDuringALoadIsListedWhenTheLoadEnds) {
    duringTheSearch([&] { clickFolder(music(u"D"_s)); });
    clickFolder(music(u"A"_s));
    EXPECT_TRUE(QTest::qWaitFor([this] { return program().currentFolder().endsWith(u"/D/"_s); }));
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return main->listView()->model()->lineCount() == 1 &&
               main->listView()->model()->entries().first().endsWith(u"d.mp3"_s);
    }));
    expectAllName(u"D"_s);
}

// Another program takes folders away: the tree does not move to a neighbour, which would
// search a folder nobody chose.
TEST_F(TreeAndList, AFolderTakenAwayIsLetGoOfAndNoNeighbourIsSearched) {
    QDir().mkpath(music(u"D/Inner"_s));
    clickFolder(music(u"C"_s));
    const QPersistentModelIndex top = folderTree()->rootIndex();
    QSignalSpy searches(parts::action(main, "FindX"), &QAction::triggered);

    // A folder beside it goes: the tree stays on it.
    ASSERT_TRUE(QDir(music(u"B"_s)).removeRecursively());
    ASSERT_TRUE(QTest::qWaitFor([&] { return folderTreeModel()->rowCount(top) == 4; }));
    expectAllName(u"C"_s);
    EXPECT_EQ(searches.count(), 0);

    const struct {
        QString listed;
        QString removed;
    } cases[] = {{u"C"_s, u"C"_s}, {u"D/Inner"_s, u"D"_s}};
    const QTemporaryDir away;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed.toStdString() + " listed, " + c.removed.toStdString() + " removed");
        clickFolder(music(c.listed));
        ASSERT_EQ(program().currentFolder(), music(c.listed + u"/"_s));
        searches.clear();
        const int rows = folderTreeModel()->rowCount(top);
        // Moved out whole: the tree hears of the folder going, not of its subfolders first.
        ASSERT_TRUE(QDir().rename(music(c.removed), away.filePath(c.removed)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return folderTreeModel()->rowCount(top) == rows - 1; }));
        EXPECT_EQ(highlighted(), QString());
        EXPECT_EQ(folderPanel->SelectedFolder(), QString());
        EXPECT_EQ(program().currentFolder(), music(c.listed + u"/"_s));
        EXPECT_EQ(searches.count(), 0);
    }
}

// A click, a key, typing a name and a drag of the pressed button each list the folder they
// end on, once.
TEST_F(TreeAndList, EveryWayTheUserMovesTheTreeListsTheFolderItEndsOn) {
    struct Case {
        const char* name;
        std::function<void()> act;
        QString folder;
    };
    const auto key = [](Qt::Key k) { return [k] { QTest::keyClick(folderTree(), k); }; };
    const Case cases[] = {
        {"click", [this] { clickFolder(music(u"B"_s)); }, u"B"_s},
        {"down key", key(Qt::Key_Down), u"B"_s},
        {"end key", key(Qt::Key_End), u"D"_s},
        {"typing a name", key(Qt::Key_C), u"C"_s},
        {"drag from A over B to C",
         [this] {
             QWindow* window = folderTree()->window()->windowHandle();
             showFolder(music(u"C"_s));
             QTest::mousePress(window, Qt::LeftButton, {}, folderPoint(music(u"A"_s)));
             for (const char* over : {"B", "C"})
                 QTest::mouseMove(window, folderPoint(music(QString::fromLatin1(over))));
             QTest::mouseRelease(window, Qt::LeftButton, {}, folderPoint(music(u"C"_s)));
         },
         u"C"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickFolder(music(u"A"_s));
        expectAllName(u"A"_s);
        folderTree()->setFocus();
        QSignalSpy searches(parts::action(main, "FindX"), &QAction::triggered);
        c.act();
        expectAllName(c.folder);
        EXPECT_EQ(searches.count(), 1);
    }
}

TEST_F(FolderPanelTest, AStoredFolderThatIsGoneLeavesTheCurrentFolderAlone) {
    clickFolder(music(u"B/Inner"_s));
    restart();
    EXPECT_EQ(folderPanel->SelectedFolder(), music(u"B/Inner/"_s));
    EXPECT_EQ(program().currentFolder(), music(u"B/Inner/"_s));
    closeWindows();
    ASSERT_TRUE(iniText().contains("Inner"));
    ASSERT_TRUE(QDir(music(u"B/Inner"_s)).removeRecursively());
    openWindows();
    EXPECT_EQ(program().currentFolder(), QString());
}

// The tree reads the stored folder's siblings after it chose the folder: however many land
// above it, the folder is in view once they are read, until the user scrolls the tree.
TEST_F(FolderPanelTest, TheStoredFolderStaysInViewWhileTheTreeFillsIn) {
    for (int i = 0; i < 150; ++i)
        QDir().mkpath(music(u"c%1"_s.arg(i, 3, 10, QLatin1Char('0'))));
    QDir().mkpath(music(u"zz"_s));
    clickFolder(music(u"zz"_s));
    restart();
    QTreeView* tree = folderTree();
    ASSERT_EQ(folderPanel->SelectedFolder(), music(u"zz/"_s));
    waitForSiblings(tree->currentIndex());
    const auto inView = [tree] {
        const QRect place = tree->visualRect(tree->currentIndex());
        return place.isValid() && tree->viewport()->rect().contains(place.center());
    };
    EXPECT_TRUE(QTest::qWaitFor(inView));

    // Once the user scrolls away, a folder read later does not pull the tree back.
    tree->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    QDir().mkpath(music(u"c150"_s));
    folderTreeModel()->index(music(u"c150"_s));
    QTest::qWait(300);
    EXPECT_FALSE(inView());
}

// Ctrl+R gives the tree a new model before the user touched the old one.
TEST_F(FolderPanelTest, AClickAfterTheTreeWasReadAgainChoosesTheFolder) {
    folderPanel->ReRead();
    clickFolder(music(u"B"_s));
    EXPECT_EQ(program().currentFolder(), music(u"B/"_s));
}

TEST_F(FolderPanelTest, EachDockPlaceIsRestoredAfterARestart) {
    for (int place : {0, 1, 2, 3, 4, 0}) {
        folderPanel->DockInto(place);
        ASSERT_EQ(folderPanel->DockNumber(), place);
        restart();
        EXPECT_EQ(folderPanel->DockNumber(), place) << "place " << place;
        EXPECT_EQ(folderPanel->isFloating(), place == 0);
        EXPECT_TRUE(folderPanel->isVisible());
        EXPECT_TRUE(iniText().contains("Dock=" + QByteArray::number(place)));
    }
}

TEST_F(FolderPanelTest, AStoredDockOutsideOneToFourFloats) {
    for (const char* stored : {"5", "-1"}) {
        closeWindows();
        QByteArray text = iniText();
        text.replace("Dock=1", QByteArray("Dock=") + stored);
        QFile ini(programFolder->path(u"Melvora.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
        ini.close();
        openWindows();
        EXPECT_TRUE(folderPanel->isFloating()) << stored;
        folderPanel->DockInto(1);
    }
}

TEST_F(FolderPanelTest, CtrlPHidesAndShowsThePanelInItsPlace) {
    folderPanel->DockInto(2);
    ASSERT_TRUE(folderPanel->isVisible());
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(folderPanel->isVisible());
    EXPECT_FALSE(parts::action(main, "FolderX")->isChecked());
    EXPECT_EQ(parts::action(main, "FolderX")->statusTip(), u"Zobraziť priečinky"_s);
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(folderPanel->isVisible());
    EXPECT_TRUE(parts::action(main, "FolderX")->isChecked());
    EXPECT_EQ(parts::action(main, "FolderX")->statusTip(), u"Schovať priečinky"_s);
    EXPECT_EQ(folderPanel->DockNumber(), 2);
    // Its close box unticks the action; the hidden panel still saves its place.
    folderPanel->close();
    EXPECT_FALSE(parts::action(main, "FolderX")->isChecked());
    restart();
    EXPECT_FALSE(folderPanel->isVisible());
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(folderPanel->DockNumber(), 2);
}

class DragOntoTree : public FolderPanelTest {
protected:
    // A drag of list lines (or other data) moving over, or dropped on, a folder's node.
    void drag(QEvent::Type type, const QString& folder, QMimeData* data) {
        pinTreeToMusic();
        QTreeView* tree = folderTree();
        const QPersistentModelIndex node = folderTreeModel()->index(folder);
        tree->expand(node.parent());
        waitForSiblings(node);
        tree->scrollTo(node);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->visualRect(node).isValid(); }));
        const QPointF at = tree->visualRect(node).center();
        // A drag enters the tree and moves over it before it can be dropped.
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tree->viewport(), &move);
        if (type == QEvent::Drop) {
            QDropEvent drop(at, Qt::MoveAction, data, Qt::LeftButton, {});
            QCoreApplication::sendEvent(tree->viewport(), &drop);
        }
    }
    QMimeData* listLines() {
        return main->listView()->model()->mimeData({main->listView()->model()->index(0, 0)});
    }
};

TEST_F(DragOntoTree, RestingOnAFolderFor800MsUnfoldsIt) {
    addMp3(u"A/1.mp3"_s);
    search(music(u"A/"_s));
    std::unique_ptr<QMimeData> data(listLines());
    // Indexes of the file system model go stale as it fills in; a persistent one follows.
    const QPersistentModelIndex b = folderTreeModel()->index(music(u"B"_s));
    folderTree()->collapse(b);
    drag(QEvent::DragMove, music(u"B"_s), data.get());
    const QTimer* timer = parts::find<QTimer>(folderPanel, "DragTimer");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 800);
    QTest::qWait(300);
    drag(QEvent::DragMove, music(u"B"_s), data.get()); // the same node: the wait goes on
    EXPECT_TRUE(QTest::qWaitFor([&] { return folderTree()->isExpanded(b); }, 10000));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(DragOntoTree, DroppingListLinesOnAFolderOpensTheCopyAndMoveMenu) {
    addMp3(u"A/1.mp3"_s);
    search(music(u"A/"_s));
    std::unique_ptr<QMimeData> lines(listLines());
    QMenu* dropMenu = parts::find<QMenu>(folderPanel, "Pmenu1");
    QSignalSpy opened(dropMenu, &QMenu::aboutToShow);
    drag(QEvent::Drop, music(u"B"_s), lines.get());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(folderPanel->DropFolder().toStdString(), music(u"B"_s).toStdString());
    QStringList items;
    for (QAction* a : dropMenu->actions())
        items << a->text();
    EXPECT_EQ(items, (QStringList{u"&Kopírovať"_s, u"&Presunúť"_s, QString(), u"&Zrušiť"_s}));
    dropMenu->hide();

    // Other data opens no menu.
    QMimeData text;
    text.setText(u"/tmp"_s);
    drag(QEvent::Drop, music(u"B"_s), &text);
    EXPECT_EQ(opened.count(), 1);
}

} // namespace
