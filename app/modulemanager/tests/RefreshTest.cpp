// Ctrl+R, "&Aktualizovať" in "&Aplikácia": the folder tree read again, the modules installed
// again and the module menus rebuilt, without a restart; refused while something that uses
// them runs.
#include "ModuleWindowFixture.h"
#include "testsupport/WindowParts.h"

#include "filecommands/FileCommands.h"
#include "folder/TFolderF.h"
#include "mainwindow/TF1.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/MenuLook.h"

#include "config/TConfigF.h"
#include "dnarray/DnArray.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <functional>

using moduletest::builtModule;
using moduletest::place;
using namespace Qt::StringLiterals;

namespace {

// Acts once, from the event loop, as soon as busy() holds: the user's keys while a long
// operation lets the windows process their messages.
class WhileBusy {
public:
    WhileBusy(std::function<bool()> busy, std::function<void()> act)
        : busy_(std::move(busy)), act_(std::move(act)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (acted || !busy_())
                return;
            acted = true;
            act_();
        });
        timer_.start();
    }

    bool acted = false;

private:
    std::function<bool()> busy_;
    std::function<void()> act_;
    QTimer timer_;
};

class Refresh : public ModuleWindowFixture {
protected:
    // Ctrl+R in the list, as the user presses it.
    void pressRefresh() {
        press(Qt::Key_R, Qt::ControlModifier);
        waitForModules();
    }

    bool unfolded(const QString& folder) const {
        return folderTree()->isExpanded(folderTreeModel()->index(folder));
    }
};

TEST_F(Refresh, CtrlROffersAModulePutIntoTheFolderAndDropsOneTakenAway) {
    startManager({});
    EXPECT_TRUE(menuItems().isEmpty());
    place(builtModule(u"ab"_s), moduleFile(u"ab"_s));
    pressRefresh();
    ASSERT_EQ(menuItems().size(), 2);
    EXPECT_EQ(popupItems().size(), 2);
    EXPECT_EQ(buttons().size(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy cursor goes";
    // The rebuilt items have the flat look too.
    openToolsMenu();
    menulook::expectPainterLook(*parts::menu(main, "ToolsM"), menulook::Opened::FromMenuBar);
    parts::menu(main, "ToolsM")->close();

    ASSERT_TRUE(QFile::remove(moduleFile(u"ab"_s)));
    pressRefresh();
    EXPECT_TRUE(menuItems().isEmpty());
    EXPECT_TRUE(popupItems().isEmpty());
    EXPECT_TRUE(buttons().isEmpty());
    EXPECT_FALSE(parts::moduleToolBarItem(main)->isVisible());

    // F5 is the copy command's only: it never refreshes.
    place(builtModule(u"ab"_s), moduleFile(u"ab"_s));
    press(Qt::Key_F5);
    EXPECT_TRUE(menuItems().isEmpty());
}

// Three modules whose listing answers only once all three have started: listed one after
// another, the first would wait for ever and be refused at its limit. At start-up and at each
// Ctrl+R all three are listed.
TEST_F(Refresh, ModulesAreListedSideBySideAtStartUpAndAtCtrlR) {
    moduletest::Barrier barrier;
    const QStringList names{u"b1"_s, u"b2"_s, u"b3"_s};
    for (const QString& name : names)
        place(builtModule(u"barrier"_s), moduleFile(name));
    createManager();
    for (int refresh = 0;; ++refresh) {
        SCOPED_TRACE(refresh);
        EXPECT_TRUE(host->Refused().isEmpty()) << host->Refused().first().toStdString();
        ASSERT_EQ(menuItems().size(), 3);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(program().moduleTable().GetCell(5, quint32(row)), moduleFile(names[row]));
        if (refresh == 1)
            break;
        barrier.reset();
        pressRefresh();
    }
    EXPECT_EQ(log.count(u"barrier getproc 1"_s), 6);
}

// Three modules that hang in their listing beside one that answers: the program answers at
// once; the answering module's operations come when its own listing ends, while the others
// still hang; keys, menus and timers work meanwhile; a hanging module's stored operation is
// shown disabled until its refusal, which its item then tells.
TEST_F(Refresh, HangingModulesLeaveTheWindowAnswering) {
    const QString stored = moduleFile(u"hang1"_s);
    const QStringList storedRow{"1", "Alpha", "Alfa", "Prvý nástroj", "1.0", stored, "0"};
    for (int column = 0; column < storedRow.size(); ++column)
        program().moduleTable().SetCell(quint32(column), 0, storedRow[column]);
    for (const QString& name : {u"hang1"_s, u"hang2"_s, u"hang3"_s})
        place(builtModule(u"hang"_s), moduleFile(name));
    place(builtModule(u"ab"_s), moduleFile(u"ab"_s));
    listAndSelect({addMp3(u"song.mp3"_s)}, {0});

    startManagerAsync();
    ASSERT_TRUE(host->Installing());
    ASSERT_EQ(menuItems().size(), 1);
    EXPECT_FALSE(menuItems().at(0)->isEnabled());
    EXPECT_FALSE(popupItems().at(0)->isEnabled());
    EXPECT_FALSE(buttons().at(0)->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return menuItems().size() == 3; }, 20000));
    ASSERT_TRUE(host->Installing()) << "the modules that hang are still pending";
    EXPECT_FALSE(menuItems().at(0)->isEnabled());
    EXPECT_TRUE(menuItems().at(1)->isEnabled());
    EXPECT_TRUE(buttons().at(2)->isEnabled());

    // A timer, the user's keys and a menu work while the modules hang: their children are still
    // there (a listing on this thread would have ended them before anything else ran).
    int childrenSeen = -1;
    QTimer::singleShot(0, main, [&childrenSeen] { childrenSeen = moduletest::listingChildren(); });
    EXPECT_TRUE(QTest::qWaitFor([&childrenSeen] { return childrenSeen >= 0; }, 10000));
    EXPECT_EQ(childrenSeen, 3);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(main->listView()->hasFocus());
    openToolsMenu();
    EXPECT_EQ(parts::menu(main, "ToolsM")->actions().mid(2), menuItems());
    parts::menu(main, "ToolsM")->close();
    EXPECT_EQ(moduletest::listingChildren(), 3);
    // Ctrl+R meanwhile reads the tree now and installs the modules once the listings end.
    host->listingTime = std::chrono::milliseconds(2000);
    const QPointer<QFileSystemModel> tree = folderTreeModel();
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(tree.isNull());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(host->Installing());
    // The listings under way go on; the new installation waits for them.
    EXPECT_EQ(host->Pending(), (QStringList{moduleFile(u"hang1"_s), moduleFile(u"hang2"_s),
                                            moduleFile(u"hang3"_s)}));

    waitForModules();
    // The refusals are the second installation's.
    EXPECT_EQ(log.count(u"ab getproc 1"_s), 2);
    for (const QString& name : {u"hang1"_s, u"hang2"_s, u"hang3"_s})
        EXPECT_TRUE(host->Refused().value(moduleFile(name)).contains(u"neodpovedal do 2 s"_s));
    ASSERT_EQ(menuItems().size(), 3);
    EXPECT_TRUE(menuItems().at(0)->isEnabled());
    programFolder->boxes.clear();
    menuItems().at(0)->trigger();
    ASSERT_EQ(programFolder->boxes.count(), 1);
    EXPECT_TRUE(programFolder->boxes.shown().first().text.contains(u"neodpovedal do 2 s"_s))
        << programFolder->boxes.shown().first().text.toStdString();
    EXPECT_TRUE(log.runs().isEmpty());
}

TEST_F(Refresh, CtrlRReadsTheFolderTreeAgainAsItWasShown) {
    startManager({});
    for (const QString& folder : {u"a/b"_s, u"c/d"_s})
        ASSERT_TRUE(QDir().mkpath(music(folder)));
    // Choosing a folder would search it.
    parts::find<QCheckBox>(config, "AutoFindCH")->setChecked(true);
    ASSERT_TRUE(folderPanel->SelectFolder(music(u"a/b"_s)));
    folderTree()->expand(folderTreeModel()->index(music(u"c"_s)));
    const QPointer<QFileSystemModel> before = folderTreeModel();
    const QString current = program().currentFolder();
    ASSERT_EQ(current, music() + u"/"_s);

    pressRefresh();
    EXPECT_TRUE(before.isNull()) << "a new tree, read from the disk";
    EXPECT_EQ(folderPanel->SelectedFolder(), music(u"a/b/"_s));
    for (const QString& folder : {music(), music(u"a"_s), music(u"c"_s)})
        EXPECT_TRUE(unfolded(folder)) << folder.toStdString();
    EXPECT_FALSE(unfolded(music(u"a/b"_s)));
    // Not the user's choice: the current folder stays and nothing is searched.
    EXPECT_EQ(program().currentFolder(), current);
    EXPECT_TRUE(main->listView()->model()->entries().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The user's next choice reaches the main window as before.
    clickFolder(music(u"c/d"_s));
    EXPECT_EQ(program().currentFolder(), music(u"c/d/"_s));

    // A selected folder that is gone leaves nothing selected, and the current folder stays.
    ASSERT_TRUE(QDir(music(u"c/d"_s)).removeRecursively());
    pressRefresh();
    EXPECT_EQ(folderPanel->SelectedFolder(), QString());
    EXPECT_EQ(program().currentFolder(), music(u"c/d/"_s));
}

// While a module operation, a file job, a load, a notice or a search runs, neither Ctrl+R nor
// the command itself reads the tree again or rebuilds a menu.
TEST_F(Refresh, IsRefusedWhileAnOperationAJobALoadANoticeOrASearchRuns) {
    startManager({u"tagger"_s});
    ASSERT_EQ(menuItems().size(), 1);
    auto* commands = new FileCommands(program(), *main, folderPanel);
    searchFolderAloneUnsorted();
    tagfiles::Tag2 tag;
    tag.title = u"Pôvodný"_s;
    // Rewritten in several blocks: the windows process their messages meanwhile.
    const QString song = addMp3(u"song.mp3"_s, std::nullopt, tag, 40000);
    addMp3(u"other.mp3"_s);
    ASSERT_TRUE(QDir().mkpath(music(u"dst"_s)));
    {
        // The copy asks before it replaces this one.
        QFile existing(music(u"dst/song.mp3"_s));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("old");
    }
    search(music());
    ASSERT_EQ(main->listView()->model()->lineCount(), 2);
    clickLine(main->listView()->model()->lineOfFile(song));

    // Installed by the next refresh that runs.
    place(builtModule(u"ab"_s), moduleFile(u"ab"_s));
    const QPointer<QFileSystemModel> tree = folderTreeModel();
    const auto overwriteQuestion = [] {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->objectName() == u"RewrF"_s ? modal : nullptr;
    };

    const struct {
        const char* what;
        std::function<void()> start;
        std::function<bool()> busy;
        std::function<void()> finish; // lets it end
    } situations[] = {
        {"a module operation",
         [&] { menuItems().at(0)->trigger(); },
         [&] { return host->Running(); },
         {}},
        {"a file job", [&] { commands->CopyFileNow(music(u"dst"_s)); },
         [&] { return commands->JobRunning() && overwriteQuestion(); },
         [&] { overwriteQuestion()->findChild<QPushButton*>(u"BitBtn5"_s)->click(); }},
        {"a load",
         [&] { press(Qt::Key_F4); },
         [this] { return program().list().loadRunning(); },
         {}},
        {"a notice",
         [&] { notice(song + u"\r\n"_s, QString()); },
         [this] { return program().list().noticeRunning(); },
         {}},
        {"a search",
         [&] { search(music()); },
         [this] { return program().list().searchRunning(); },
         {}},
    };
    for (const auto& situation : situations) {
        bool refused = false;
        const WhileBusy attempt(situation.busy, [&] {
            pressRefresh();
            main->RefreshMelXExecute();
            refused = menuItems().size() == 1 && folderTreeModel() == tree;
            if (situation.finish)
                situation.finish();
        });
        // The keys reach the main window again after the windows of the situation before.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        situation.start();
        EXPECT_TRUE(attempt.acted) << situation.what;
        EXPECT_TRUE(refused) << situation.what;
        EXPECT_FALSE(main->ModuleCommandsRefused()) << situation.what;
    }
    EXPECT_EQ(log.runs().size(), 1);
    EXPECT_EQ(QDir(music(u"dst"_s)).entryList(QDir::Files), QStringList{u"song.mp3"_s});
    EXPECT_EQ(menuItems().size(), 1);
    ASSERT_FALSE(tree.isNull());

    // Afterwards it runs again.
    pressRefresh();
    EXPECT_EQ(menuItems().size(), 3);
    EXPECT_TRUE(tree.isNull());
}

} // namespace
