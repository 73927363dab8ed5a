// "Nový priečinok" in the folder trees: a folder made in the picker's tree and named in place
// takes the copy of F5; failures show a box; the panel's tree makes one without changing the
// current folder; hidden folders show as the search settings say.
#include "config/TConfigF.h"
#include "filecommands/FileCommands.h"
#include "filecommands/TPathDlgF.h"
#include "folder/FolderTreeModel.h"
#include "folder/TFolderF.h"
#include "mainwindow/TF1.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/WindowParts.h"

#include "QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Once the tree shows the node where it stays (the model fills in and sorts from its own
// thread), opens the tree's context menu on it, as a right click does.
void openMenuOn(QTreeView* tree, const QModelIndex& index) {
    // The node is held as a persistent index so it still names the same folder when rows are
    // inserted or sorted before it during the wait. An ASSERT here returns only from this helper,
    // so the calling test goes on with the failure recorded.
    const QPersistentModelIndex node = index;
    ASSERT_TRUE(node.isValid());
    tree->expand(node.parent());
    // The wait passes only when indexAt at the rectangle's center gives back the node, so the row
    // is really drawn there and not merely given a rectangle; scrolling on each round follows the
    // row as it moves.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        tree->scrollTo(node);
        const QRect place = tree->visualRect(node);
        return place.isValid() && tree->indexAt(place.center()) == node;
    }));
    // The event carries both the viewport position and the global one, since a context menu
    // handler may use either.
    const QPoint at = tree->visualRect(node).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    // sendEvent delivers the event before it returns, unlike a posted event, so the menu handler
    // has already run when chooseNewFolder looks for the menu.
    QApplication::sendEvent(tree->viewport(), &event);
}

// Chooses "Nový priečinok" in the open menu with the keyboard.
void chooseNewFolder(QMenu* menu) {
    ASSERT_TRUE(menu->isVisible());
    // The item is found by its object name, not its text, and it must be enabled; making it active
    // and pressing Return chooses it as the keyboard does.
    auto* item = menu->findChild<QAction*>(u"NewFolderItem"_s);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_Return);
}

// The name editor open in the tree.
QLineEdit* nameEditor(QTreeView* tree) {
    QLineEdit* editor = nullptr;
    // qWaitFor polls until its default timeout, so a null result means no visible line edit
    // appeared under the tree in that time; callers check it with ASSERT_NE.
    const bool open = QTest::qWaitFor([&] {
        editor = tree->findChild<QLineEdit*>();
        return editor && editor->isVisible();
    });
    return open ? editor : nullptr;
}

// Types a name over the proposed one and presses Enter; the tree takes it once the events
// run.
void typeName(QLineEdit* editor, const QString& name) {
    // The guarded pointer turns null if the editor is deleted when editing ends, so the wait below
    // accepts an editor either deleted or only hidden.
    const QPointer<QLineEdit> open = editor;
    // Selecting all first makes the typed keys replace the proposed name instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !open || !open->isVisible(); }));
}

// SetUp leaves a folder with the default new-folder name in dst, so a new folder made there is
// proposed the numbered name, "Nový priečinok (2)".
class NewFolderTest : public ListWindowFixture {
protected:
    void SetUp() override {
        ListWindowFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(music(u"src"_s)));
        ASSERT_TRUE(QDir().mkpath(music(u"dst/Nový priečinok"_s)));
        new FileCommands(program(), *main, folderPanel);
        // The picker is checked only after FileCommands has been created with the main window and
        // the folder panel.
        ASSERT_NE(picker(), nullptr);
        searchFolderAloneUnsorted();
    }

    // F5 with the picker acted on by the user once it shows.
    void copyWithPicker(const std::function<void()>& inPicker) {
        // F5 opens the picker while the key press is still being handled, so the test acts from a
        // timer that polls every 20 ms; acted makes inPicker run once even if the picker stays
        // visible for later ticks.
        QTimer poll;
        bool acted = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!acted && picker()->isVisible()) {
                acted = true;
                inPicker();
            }
        });
        poll.start(20);
        main->activateWindow();
        // The main window must be active so that F5 reaches it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        press(Qt::Key_F5);
        // False when the picker never showed before the F5 handling ended.
        EXPECT_TRUE(acted);
    }
};

} // namespace

TEST_F(NewFolderTest, F5CopiesIntoAFolderMadeAndNamedInThePicker) {
    addMp3(u"src/a.mp3"_s);
    search(music(u"src"_s));
    clickLine(0);
    program().setCurrentFolder(music(u"src/"_s));
    QString proposed;
    QString shown;
    copyWithPicker([&] {
        QTreeView* tree = pickerTree();
        openMenuOn(tree, pickerTreeModel()->index(music(u"dst"_s)));
        chooseNewFolder(parts::find<QMenu>(picker(), "PathMenu"));
        QLineEdit* editor = nameEditor(tree);
        ASSERT_NE(editor, nullptr);
        proposed = editor->text();
        typeName(editor, u"Album 2"_s);
        // Return in the name editor must end only the editing, not reach the picker's default
        // button.
        EXPECT_TRUE(picker()->isVisible()) << "Enter ends the name, not the picker";
        // The selection follows the rename only once the tree has taken the name from the events,
        // hence the wait.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return picker()->SelectedFolder() == music(u"dst/Album 2/"_s); }));
        shown = picker()->SelectedFolder();
        const QString shownPath = parts::find<QLineEdit>(picker(), "ShowPath")->text();
        // Only the end of the field is compared, so the check does not depend on how the field
        // writes the music folder.
        EXPECT_TRUE(shownPath.endsWith(u"/dst/Album 2/"_s)) << shownPath.toStdString();
        QTest::mouseClick(parts::find<QPushButton>(picker(), "Okbtn"), Qt::LeftButton);
    });
    EXPECT_EQ(proposed, u"Nový priečinok (2)"_s) << "the first free name";
    EXPECT_EQ(shown, music(u"dst/Album 2/"_s)) << "the new folder is the choice";
    EXPECT_TRUE(QFile::exists(music(u"dst/Album 2/a.mp3"_s)));
    // No folder under the proposed name is left behind, and the folder that already had the
    // default name is untouched.
    EXPECT_FALSE(QFile::exists(music(u"dst/Nový priečinok (2)"_s)));
    EXPECT_TRUE(QFileInfo(music(u"dst/Nový priečinok"_s)).isDir());
    EXPECT_EQ(programFolder->boxes.count(), 0);
}

// Each failure must give exactly one box, in order: the taken name, then the three unusable names,
// then the folder gone. The rename of src gives false with no box, as the list of five boxes
// shows.
TEST_F(NewFolderTest, FailuresAreShownInABox) {
    ASSERT_TRUE(QDir().mkpath(music(u"dst/gone"_s)));
    ASSERT_TRUE(QDir().mkpath(music(u"dst/Taken"_s)));
    QStringList boxes;
    QString kept;
    // The tree's root is set to the music folder so that dst and src are reachable by index.
    pickerTree()->setRootIndex(pickerTreeModel()->index(music()));
    // A zero-delay timer runs the body once Execute below has started its event loop; the guard's
    // reject is what makes Execute return false.
    QTimer::singleShot(0, [&] {
        QTreeView* tree = pickerTree();
        FolderTreeModel* model = pickerTreeModel();
        QMenu* menu = parts::find<QMenu>(picker(), "PathMenu");
        // Whatever fails below, the picker closes.
        const auto close = qScopeGuard([] { picker()->reject(); });
        // Taken and unusable names are refused; the folder keeps its name.
        openMenuOn(tree, model->index(music(u"dst"_s)));
        chooseNewFolder(menu);
        QLineEdit* editor = nameEditor(tree);
        ASSERT_NE(editor, nullptr);
        typeName(editor, u"Taken"_s);
        // setData is called directly on the tree's current index, which after the refused rename
        // is the new folder; each name must be refused and show a box.
        for (const QString& name : {u"a/b"_s, u".."_s, u" "_s})
            EXPECT_FALSE(model->setData(tree->currentIndex(), name, Qt::EditRole));
        // No other folder of the tree is renamed through it.
        EXPECT_FALSE(model->setData(model->index(music(u"src"_s)), u"x"_s, Qt::EditRole));
        // Every rename was refused, so the selection is still the new folder under its proposed
        // name.
        kept = picker()->SelectedFolder();
        // A folder gone since the tree listed it.
        const QPersistentModelIndex gone = model->index(music(u"dst/gone"_s));
        openMenuOn(tree, gone);
        // The folder is removed after the menu opened on it and before the choice, so creating
        // inside it fails.
        ASSERT_TRUE(QDir(music(u"dst/gone"_s)).removeRecursively());
        chooseNewFolder(menu);
    });
    QString folder = music(u"src/"_s);
    EXPECT_FALSE(picker()->Execute(folder));
    for (const auto& box : programFolder->boxes.shown())
        boxes << box.caption + u" | "_s + box.text.section(u'\r', 0, 0);
    // The fourth text has two spaces: the one the message puts before the name and the name " "
    // itself.
    EXPECT_EQ(boxes, (QStringList{u"Nový priečinok | Priečinok sa nedá premenovať."_s,
                                  u"Nový priečinok | Meno priečinka nie je platné: a/b"_s,
                                  u"Nový priečinok | Meno priečinka nie je platné: .."_s,
                                  u"Nový priečinok | Meno priečinka nie je platné:  "_s,
                                  u"Nový priečinok | Priečinok sa nedá vytvoriť v "_s +
                                      music(u"dst/gone"_s) + u"."_s}));
    EXPECT_EQ(kept, music(u"dst/Nový priečinok (2)/"_s));
    EXPECT_TRUE(QFileInfo(kept).isDir());
}

// The panel makes and names a folder in dst, and program's current folder and the panel's
// selection both stay at src.
TEST_F(NewFolderTest, ThePanelMakesAFolderAndKeepsItsCurrentFolder) {
    pinTreeToMusic();
    folderPanel->SelectFolder(music(u"src"_s));
    const QString current = program().currentFolder();
    QTreeView* tree = folderTree();
    openMenuOn(tree, folderTreeModel()->index(music(u"dst"_s)));
    chooseNewFolder(parts::find<QMenu>(folderPanel, "PMenu"));
    QLineEdit* editor = nameEditor(tree);
    ASSERT_NE(editor, nullptr);
    typeName(editor, u"Singles"_s);
    // The folder is made only once the tree has taken the name from the events, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(music(u"dst/Singles"_s)).isDir(); }));
    // The proposed name is "(2)" because dst already holds "Nový priečinok"; no folder of that
    // name may remain after the rename.
    EXPECT_FALSE(QFile::exists(music(u"dst/Nový priečinok (2)"_s)));
    EXPECT_EQ(program().currentFolder(), current);
    EXPECT_EQ(folderPanel->SelectedFolder(), music(u"src/"_s));
}

TEST_F(NewFolderTest, HiddenFoldersShowAsTheSearchSettingsSay) {
    ASSERT_TRUE(QDir().mkpath(music(u"dst/.skryty"_s)));
    // Turning the box on, then off, then on again checks that each model follows the change both
    // ways and not only once.
    for (const bool hidden : {true, false, true}) {
        parts::find<QCheckBox>(config, "FHideDirCH")->setChecked(hidden);
        for (FolderTreeModel* model : {pickerTreeModel(), folderTreeModel()}) {
            // The model is told to read the setting again after each change of the box.
            model->followHiddenFolderSetting();
            const QModelIndex dst = model->index(music(u"dst"_s));
            // When .skryty is found the wait returns the expected value: true when checked, false
            // when not, so an unchecked box keeps waiting into a timeout. Otherwise it asks for
            // more rows and succeeds with the box unchecked once dst has any row; "Nový priečinok"
            // gives it one.
            const bool listed = QTest::qWaitFor([&] {
                for (int row = 0; row < model->rowCount(dst); ++row)
                    if (model->index(row, 0, dst).data().toString() == u".skryty"_s)
                        return hidden;
                model->fetchMore(dst);
                return !hidden && model->rowCount(dst) > 0;
            });
            EXPECT_TRUE(listed) << "hidden folders shown: " << hidden;
        }
    }
}

// Trace: an empty folder gets the plain name; with that folder made, "(2)"; with a file at "(2)"
// and a dangling link at "(3)", "(4)".
TEST(FolderTreeModelNames, TheFirstFreeNameIsProposed) {
    QTemporaryDir dir;
    // Names are built from UTF-8 because they carry accented letters.
    const auto path = [&](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
    EXPECT_EQ(FolderTreeModel::freeNewFolderName(dir.path()), u"Nový priečinok"_s);
    ASSERT_TRUE(QDir().mkdir(path("Nový priečinok")));
    EXPECT_EQ(FolderTreeModel::freeNewFolderName(dir.path()), u"Nový priečinok (2)"_s);
    // A file and a link that leads nowhere take their names as well.
    QFile file(path("Nový priečinok (2)"));
    // Opening for writing creates the empty file that takes the "(2)" name.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(path("nowhere"), path("Nový priečinok (3)")));
    EXPECT_EQ(FolderTreeModel::freeNewFolderName(dir.path()), u"Nový priečinok (4)"_s);
}
