/*
 * A GoogleTest fixture that makes the program over a scratch program folder, writes a settings
 * file pointing the folder panel at a scratch music folder, and opens the windows over that
 * program. The free functions and helpers reach widgets by object name through parts::find and act
 * on them with QTest, as a user would. SetUp, openWindows, closeWindows and TearDown keep one
 * order: settings written before the program is made, windows made after it, windows closed before
 * it is freed.
 */
#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/WindowParts.h"

#include "config/TConfigF.h"
#include "exports/UpdateFilesExport.h"
#include "filecommands/TPathDlgF.h"
#include "finder/TFinderF.h"
#include "folder/FolderTreeModel.h"
#include "folder/TFolderF.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "modulehost/ModuleHost.h"
#include "program/Program.h"
#include "tagpanel/TTagF.h"

#include "ProcessMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTest>
#include <QTreeView>

#include <set>

void clickListLine(TF1* window, int line, Qt::KeyboardModifiers modifiers) {
    // Scrolling first puts the line inside the viewport, so its visualRect centre is a real point
    // to click.
    QTreeView* view = window->listView()->reportView();
    const QModelIndex index = view->model()->index(line, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(index).center());
}

QTreeView* folderTree() {
    // Each lookup starts from parts::mainWindow, which fails the test when no main window is open.
    return parts::find<QTreeView>(parts::find<TFolderF>(parts::mainWindow(), "FolderF"), "Direct");
}

FolderTreeModel* folderTreeModel() {
    return parts::find<FolderTreeModel>(parts::find<TFolderF>(parts::mainWindow(), "FolderF"),
                                        "DirectModel");
}

TPathDlgF* picker() {
    return parts::find<TPathDlgF>(parts::mainWindow(), "PathDlgF");
}

QTreeView* pickerTree() {
    return parts::find<QTreeView>(picker(), "Path");
}

FolderTreeModel* pickerTreeModel() {
    return parts::find<FolderTreeModel>(picker(), "PathModel");
}

void ListWindowFixture::SetUp() {
    ASSERT_TRUE(musicDir.isValid());
    // An empty hook is set at both ends, so a hook one test sets does not reach the next.
    platform::setProcessMessagesHook({});
    programFolder = std::make_unique<ProgramFolder>();
    // The folder panel starts on the music folder.
    QFile ini(programFolder->path(QStringLiteral("Melvora.ini")));
    // An ASSERT failing here returns from SetUp, and GoogleTest then skips the test body.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Folder]\r\nDirectory=" + QFile::encodeName(music()) + "\r\n");
    ini.close();
    openWindows();
}

void ListWindowFixture::TearDown() {
    platform::setProcessMessagesHook({});
    closeWindows();
    programFolder.reset();
}

void ListWindowFixture::openWindows() {
    Program& state = programFolder->program();
    // The main window comes first because every other window is made with a reference to it.
    // FormCreate runs on the tag panel before the folder panel exists.
    main = new TF1(state);
    finder = new TFinderF(state, *main);
    tagPanel = new TTagF(state, *main);
    tagPanel->FormCreate();
    folderPanel = new TFolderF(state, *main);
    config = new TConfigF(state, *main);
    main->show();
    main->activateWindow();
    // Waiting for activation lets later key presses and clicks reach this window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
}

void ListWindowFixture::closeWindows() {
    // A test that closed the windows itself leaves main null, and TearDown then does nothing here.
    if (!main)
        return;
    // Close runs first so the window's saves happen, then modules stop, then the window is
    // deleted.
    main->close();
    // As the program entry ends: no module listing reaches the table after its window.
    program().modules().Stop();
    delete main;
    main = nullptr;
    // The other windows are only forgotten here; this code deletes none of them.
    finder = nullptr;
    tagPanel = nullptr;
    folderPanel = nullptr;
    config = nullptr;
    // The next openWindows starts the program anew.
    programFolder->stop();
}

Program& ListWindowFixture::program() const {
    return programFolder->program();
}

QString ListWindowFixture::music(const QString& relative) const {
    return relative.isEmpty() ? musicDir.path() : musicDir.path() + QLatin1Char('/') + relative;
}

QString ListWindowFixture::addMp3(const QString& relative,
                                  const std::optional<tagfiles::Tag1>& tag1,
                                  const std::optional<tagfiles::Tag2>& tag2, int bytes) {
    const QString path = music(relative);
    // Makes every missing folder on the way, so a relative path such as "a/b/c.mp3" works in an
    // empty music folder.
    QDir().mkpath(QFileInfo(path).path());
    // The audio bytes come first; then tag 1, then tag 2, each only when given.
    tagfiles::writeMp3(path, bytes);
    if (tag1)
        tagfiles::writeTag1(path, *tag1);
    if (tag2)
        tagfiles::writeTag2(path, *tag2);
    return path;
}

QStringList ListWindowFixture::columnCells(int column) const {
    QStringList cells;
    const FileListModel* model = main->listView()->model();
    for (int line = 0; line < model->lineCount(); ++line)
        cells.append(model->cellText(line, column));
    return cells;
}

int ListWindowFixture::columnOf(const QString& caption) const {
    return main->listView()->model()->columnOf(caption);
}

void ListWindowFixture::press(int key, Qt::KeyboardModifiers modifiers) {
    // Keys go to the list's current view, where the user's typing goes when the list has focus.
    QWidget* target = main->listView()->currentView();
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void ListWindowFixture::pinTreeToMusic() {
    folderTree()->setRootIndex(folderTreeModel()->index(music()));
}

void ListWindowFixture::showFolder(const QString& folder) {
    pinTreeToMusic();
    QTreeView* tree = folderTree();
    // A persistent index stays on its node while the model inserts and sorts rows during the waits
    // below.
    const QPersistentModelIndex node = folderTreeModel()->index(folder);
    ASSERT_TRUE(node.isValid()) << folder.toStdString();
    tree->expand(node.parent());
    waitForSiblings(node);
    tree->scrollTo(node);
    // Scrolling alone does not ensure a laid-out row; this waits until the node has a visible
    // rectangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->visualRect(node).isValid(); }));
}

QPoint ListWindowFixture::folderPoint(const QString& folder) {
    QTreeView* tree = folderTree();
    const QRect place = tree->visualRect(folderTreeModel()->index(folder));
    // Mapped to the window's coordinates because clickFolder sends the click to the window handle,
    // not to the viewport.
    return tree->viewport()->mapTo(tree->window(), place.center());
}

void ListWindowFixture::clickFolder(const QString& folder, Qt::MouseButton button) {
    showFolder(folder);
    // Through the window, as the system delivers it: a right button's press brings the
    // request for the context menu with it.
    QTest::mouseClick(folderTree()->window()->windowHandle(), button, {}, folderPoint(folder));
}

void ListWindowFixture::waitForSiblings(const QModelIndex& node) {
    const QPersistentModelIndex parent = node.parent();
    const FolderTreeModel* model = folderTreeModel();
    // The expected rows are the folder's subdirectories from the disk in name order. qWaitFor
    // polls until the model lists exactly these, or it times out.
    const QStringList names =
        QDir(model->filePath(parent)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList shown;
    const bool settled = QTest::qWaitFor([&] {
        shown.clear();
        for (int row = 0; row < model->rowCount(parent); ++row)
            shown << model->index(row, 0, parent).data().toString();
        return shown == names;
    });
    // On a timeout the message shows the rows the model had, then the folder names from the disk.
    ASSERT_TRUE(settled) << shown.join(u',').toStdString() << " / "
                         << names.join(u',').toStdString();
}

void ListWindowFixture::searchFolderAloneUnsorted() {
    parts::find<QCheckBox>(config, "SubDirCH")->setChecked(false);
    parts::find<QCheckBox>(config, "DelPrevCH")->setChecked(true);
    parts::find<QCheckBox>(config, "ChSort")->setChecked(false);
}

void ListWindowFixture::search(const QString& folder) {
    // The folder is set on the program directly, not through the tree; F3 then runs the search
    // over it.
    program().setCurrentFolder(folder);
    press(Qt::Key_F3);
}

void ListWindowFixture::notice(const QString& files, const QString& newNames) {
    const bstr::Owned paths(files.toStdU16String());
    const bstr::Owned names(newNames.toStdU16String());
    UpdateFiles(paths.get(), names.get());
}

void ListWindowFixture::expectConsistentList() const {
    // A set of entry indexes catches a duplicate: insert reports false when the index is already
    // there. An index out of range stops the check at its line.
    std::set<int> seen;
    for (int line = 0; line < main->listView()->model()->lineCount(); ++line) {
        const int index = main->listView()->model()->fileIndexOf(line);
        ASSERT_GE(index, 0) << "line " << line;
        ASSERT_LT(index, main->listView()->model()->entries().size()) << "line " << line;
        EXPECT_TRUE(seen.insert(index).second) << "two lines name entry " << index;
    }
}
