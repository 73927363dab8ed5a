// The folder panel: its folder tree as the user clicks it, its docking across restarts of
// the main window, Ctrl+P, and dragging list lines onto a folder.
#include "config/TConfigF.h"
#include "finder/TFinderF.h"
#include "folder/TFolderF.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/WindowParts.h"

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
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

class FolderPanelTest : public ListWindowFixture {
protected:
    void SetUp() override {
        for (const char* folder : {"A", "B", "B/Inner"})
            QDir().mkpath(music(QString::fromLatin1(folder)));
        ListWindowFixture::SetUp();
        parts::find<QCheckBox>(ConfigF, "AutoFindCH")->setChecked(true);
        parts::find<QCheckBox>(ConfigF, "SubDirCH")->setChecked(false);
        parts::find<QCheckBox>(ConfigF, "DelPrevCH")->setChecked(true);
    }

    // The user clicks a folder's node in the tree.
    void clickFolder(const QString& folder, Qt::MouseButton button = Qt::LeftButton) {
        pinTreeToMusic();
        QTreeView* tree = folderTree();
        const QPersistentModelIndex node = folderTreeModel()->index(folder);
        ASSERT_TRUE(node.isValid()) << folder.toStdString();
        tree->expand(node.parent());
        waitForSiblings(node);
        tree->scrollTo(node);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->visualRect(node).isValid(); }));
        // Through the window, as the system delivers it: a right button's press brings the
        // request for the context menu with it.
        const QPoint at = tree->viewport()->mapTo(tree->window(), tree->visualRect(node).center());
        QTest::mouseClick(tree->window()->windowHandle(), button, {}, at);
    }

    // Waits until the tree lists every subfolder of the node's parent in name order (the model
    // fills in and sorts later, from its own thread and timers), so that rows no longer move
    // while a test points at one.
    static void waitForSiblings(const QModelIndex& node) {
        const QPersistentModelIndex parent = node.parent();
        const FolderTreeModel* model = folderTreeModel();
        const QStringList names =
            QDir(model->filePath(parent)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QStringList shown;
        const bool settled = QTest::qWaitFor([&] {
            shown.clear();
            for (int row = 0; row < model->rowCount(parent); ++row)
                shown << model->index(row, 0, parent).data().toString();
            return shown == names;
        });
        ASSERT_TRUE(settled) << shown.join(u',').toStdString() << " / "
                             << names.join(u',').toStdString();
    }

    void restart() {
        closeWindows();
        openWindows();
    }

    QByteArray iniText() const {
        QFile ini(program->path(u"Melvora.ini"_s));
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }
};

TEST_F(FolderPanelTest, StartsOnTheStoredFolderAndEveryClickChoosesTheFolder) {
    EXPECT_EQ(FolderF->SelectedFolder(), music() + u"/"_s);
    EXPECT_EQ(CurrentDir, music() + u"/"_s);
    addMp3(u"A/1.mp3"_s);
    // The very first click after start-up counts, and so does the first after a dock.
    clickFolder(music(u"A"_s));
    EXPECT_EQ(CurrentDir, music(u"A/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 1);
    FolderF->DockInto(3);
    FolderF->DockInto(1);
    clickFolder(music(u"B"_s));
    EXPECT_EQ(CurrentDir, music(u"B/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 0);
    // Closing and showing the panel again does not swallow the next click either.
    parts::action(main, "FolderX")->trigger();
    parts::action(main, "FolderX")->trigger();
    clickFolder(music(u"A"_s));
    EXPECT_EQ(CurrentDir, music(u"A/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 1);
}

// A right click opens the menu and chooses nothing: on "/" it would otherwise search the disk.
TEST_F(FolderPanelTest, ARightClickOnlyOpensTheMenu) {
    addMp3(u"A/1.mp3"_s);
    addMp3(u"B/2.mp3"_s);
    addMp3(u"B/3.mp3"_s);
    clickFolder(music(u"A"_s));
    ASSERT_EQ(CurrentDir, music(u"A/"_s));
    clickFolder(music(u"B"_s), Qt::RightButton);
    QMenu* menu = parts::find<QMenu>(FolderF, "PMenu");
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    EXPECT_EQ(FolderF->SelectedFolder(), music(u"A/"_s));
    EXPECT_EQ(CurrentDir, music(u"A/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 1);
}

TEST_F(FolderPanelTest, AStoredFolderThatIsGoneLeavesTheCurrentFolderAlone) {
    clickFolder(music(u"B/Inner"_s));
    restart();
    EXPECT_EQ(FolderF->SelectedFolder(), music(u"B/Inner/"_s));
    EXPECT_EQ(CurrentDir, music(u"B/Inner/"_s));
    closeWindows();
    ASSERT_TRUE(iniText().contains("Inner"));
    ASSERT_TRUE(QDir(music(u"B/Inner"_s)).removeRecursively());
    CurrentDir.clear();
    openWindows();
    EXPECT_EQ(CurrentDir, QString());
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
    ASSERT_EQ(FolderF->SelectedFolder(), music(u"zz/"_s));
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
    FolderF->ReRead();
    clickFolder(music(u"B"_s));
    EXPECT_EQ(CurrentDir, music(u"B/"_s));
}

TEST_F(FolderPanelTest, EachDockPlaceIsRestoredAfterARestart) {
    for (int place : {0, 1, 2, 3, 4, 0}) {
        FolderF->DockInto(place);
        ASSERT_EQ(FolderF->DockNumber(), place);
        restart();
        EXPECT_EQ(FolderF->DockNumber(), place) << "place " << place;
        EXPECT_EQ(FolderF->isFloating(), place == 0);
        EXPECT_TRUE(FolderF->isVisible());
        EXPECT_TRUE(iniText().contains("Dock=" + QByteArray::number(place)));
    }
}

TEST_F(FolderPanelTest, AStoredDockOutsideOneToFourFloats) {
    for (const char* stored : {"5", "-1"}) {
        closeWindows();
        QByteArray text = iniText();
        text.replace("Dock=1", QByteArray("Dock=") + stored);
        QFile ini(program->path(u"Melvora.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
        ini.close();
        openWindows();
        EXPECT_TRUE(FolderF->isFloating()) << stored;
        FolderF->DockInto(1);
    }
}

TEST_F(FolderPanelTest, CtrlPHidesAndShowsThePanelInItsPlace) {
    FolderF->DockInto(2);
    ASSERT_TRUE(FolderF->isVisible());
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(FolderF->isVisible());
    EXPECT_FALSE(parts::action(main, "FolderX")->isChecked());
    EXPECT_EQ(parts::action(main, "FolderX")->statusTip(), u"Zobraziť priečinky"_s);
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(FolderF->isVisible());
    EXPECT_TRUE(parts::action(main, "FolderX")->isChecked());
    EXPECT_EQ(parts::action(main, "FolderX")->statusTip(), u"Schovať priečinky"_s);
    EXPECT_EQ(FolderF->DockNumber(), 2);
    // Its close box unticks the action; the hidden panel still saves its place.
    FolderF->close();
    EXPECT_FALSE(parts::action(main, "FolderX")->isChecked());
    restart();
    EXPECT_FALSE(FolderF->isVisible());
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(FolderF->DockNumber(), 2);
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
    const QTimer* timer = parts::find<QTimer>(FolderF, "DragTimer");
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
    QMenu* dropMenu = parts::find<QMenu>(FolderF, "Pmenu1");
    QSignalSpy opened(dropMenu, &QMenu::aboutToShow);
    drag(QEvent::Drop, music(u"B"_s), lines.get());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(FolderF->DropFolder().toStdString(), music(u"B"_s).toStdString());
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
