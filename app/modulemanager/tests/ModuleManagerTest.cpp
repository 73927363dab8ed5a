// The module manager window, driven as the user does: opened with Ctrl+M's action, its lists
// clicked, check boxes toggled with Space, its buttons pressed, questions answered.
#include "ModuleWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/WindowParts.h"

#include "mainwindow/TF1.h"
#include "modulehost/ModuleTable.h"
#include "modulemanager/TToolsF.h"

#include "Registry.h"
#include "dnarray/DnArray.h"
#include "support/ModalScript.h"

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

using moduletest::builtModule;
using moduletest::place;
using moduletest::row;
using moduletest::rows;

namespace {

// The manager window's parts as a user's test reaches them.
struct ManagerWindow {
    // The finds below run in declaration order after window, which is declared first; moving
    // window below them would make them search an unset pointer.
    explicit ManagerWindow(TToolsF* shown) : window(shown) {}
    // The same way out as the close box: the table is neither saved nor reloaded.
    void close() { window->close(); }

    TToolsF* window;
    // Object names as buildWindow sets them.
    QTreeWidget* fileview = parts::find<QTreeWidget>(window, "fileview");
    QTreeWidget* modulsview = parts::find<QTreeWidget>(window, "modulsview");
    QLabel* FileProblem = parts::find<QLabel>(window, "FileProblem");
    QPushButton* AddBtn = parts::find<QPushButton>(window, "AddBtn");
    QPushButton* DelBtn = parts::find<QPushButton>(window, "DelBtn");
    QPushButton* BitBtn3 = parts::find<QPushButton>(window, "BitBtn3");
    QPushButton* CancelBtn = parts::find<QPushButton>(window, "CancelBtn");
};

// The fixture's script acts in modal windows keyed by the object names the code gives them.
class ModuleManager : public ModuleWindowFixture {
protected:
    // Opens the manager with its action and acts in it; the act closes it (and a failed
    // assertion in it too: the manager's loop would otherwise wait for ever).
    void withManager(std::function<void(ManagerWindow*)> act) {
        script.on(QStringLiteral("ToolsF"), [act](QWidget* window) {
            ManagerWindow manager(static_cast<TToolsF*>(window));
            act(&manager);
            // A failed assertion returns early from act; closing here still ends the manager's
            // modal loop.
            if (window->isVisible())
                window->close();
        });
        // The checks after trigger see the manager closed again, which the visibility check
        // confirms.
        parts::action(main, "ToolsX")->trigger();
        EXPECT_TRUE(script.finished()) << script.pending().join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(toolsWindow->isVisible());
    }

    // A click on the item's first cell, right of its check box and picture.
    static void click(QTreeWidget* view, QTreeWidgetItem* item) {
        view->scrollToItem(item);
        // Ten pixels left of column 0's right edge, past the check box and the picture, on the
        // row's vertical centre: with the section at 0 and width 200, x is 190.
        const QPoint at(view->header()->sectionViewportPosition(0) + view->columnWidth(0) - 10,
                        view->visualItemRect(item).center().y());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // Clicks the item and toggles its check box with Space.
    static void toggle(QTreeWidget* view, QTreeWidgetItem* item) {
        click(view, item);
        // Space toggles the current item's check state, which reaches storeTick through
        // itemChanged.
        QTest::keyClick(view, Qt::Key_Space);
    }

    static QList<QStringList> texts(const QTreeWidget* view) {
        QList<QStringList> list;
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            QStringList cells;
            // Every column is read, the hidden row-number column included, so the expected
            // operation rows end with the table row number.
            for (int column = 0; column < view->columnCount(); ++column)
                cells.append(view->topLevelItem(i)->text(column));
            list.append(cells);
        }
        return list;
    }

    static QList<bool> ticks(const QTreeWidget* view) {
        QList<bool> list;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            list.append(view->topLevelItem(i)->checkState(0) == Qt::Checked);
        return list;
    }

    static QTreeWidgetItem* item(QTreeWidget* view, const QString& text) {
        // findItems matches column 0 only; anything but one match throws, so a file listed twice
        // fails the test.
        const QList<QTreeWidgetItem*> found = view->findItems(text, Qt::MatchExactly);
        if (found.size() != 1)
            throw std::runtime_error("no single item " + text.toStdString());
        return found.first();
    }

    // The module table as "Moduls.dat" holds it.
    QList<QStringList> savedRows() const {
        // A separate DnArray with the same user code and file name reads what was saved, apart
        // from the table in memory.
        DnArray file;
        file.setUserCode(program().moduleTable().UserCode());
        file.setFileName(program().moduleTable().FileName());
        file.LoadTable();
        return rows(file);
    }

    QStringList fileInfo(const QString& variant) const {
        // A file item as the built test modules give it: the path, the version and the author,
        // whose "<b>" shows as text.
        return {moduleFile(variant), QStringLiteral("2.5.0.1"),
                QStringLiteral("(c) Skúšobný autor <b>") + variant + QStringLiteral("</b>")};
    }

    ModalScript script;
};

TEST_F(ModuleManager, TheListsShowTheTableAndSelectingAFileChangesNoFlag) {
    startManager({QStringLiteral("ab"), QStringLiteral("noicon")});
    ModuleTable table(program().moduleTable());
    // A row whose module file is gone, turned off.
    table.install(QStringLiteral("/nonexistent/gone.mdm"), {{"Gone", "Preč", "Nie je", "0.1"}});
    table.setEnabled(4, false);
    const QList<QStringList> before = rows(program().moduleTable());

    withManager([&](ManagerWindow* manager) {
        // Before any click the operation list is empty; the files follow the all-files item in
        // table order, with empty version and author for that item.
        EXPECT_EQ(
            texts(manager->fileview),
            (QList<QStringList>{{TToolsF::AllFiles, "", ""}, fileInfo("ab"), fileInfo("noicon")}));
        EXPECT_TRUE(texts(manager->modulsview).isEmpty());

        click(manager->fileview, item(manager->fileview, moduleFile(QStringLiteral("ab"))));
        EXPECT_EQ(texts(manager->modulsview),
                  (QList<QStringList>{{"A&lfa <b>tučne</b>", "1.0", "Prvý nástroj", "0"},
                                      {"Beta", "2.0", "Druhý nástroj s nulou", "1"}}));
        EXPECT_EQ(ticks(manager->modulsview), (QList<bool>{true, true}));
        // Two operations, two icons; the pixel checks show the white background passed to
        // GetOthersIcon and the module's red picture.
        EXPECT_EQ(manager->window->operationIcons().count(), 2);
        const QImage icon = manager->window->operationIcons().icon(0).pixmap(16, 16).toImage();
        EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(icon.pixelColor(5, 5), QColor(220, 0, 0));

        // The all-files item lists every row, the gone one unticked and without a picture.
        click(manager->fileview, manager->fileview->topLevelItem(0));
        EXPECT_EQ(texts(manager->modulsview),
                  (QList<QStringList>{{"A&lfa <b>tučne</b>", "1.0", "Prvý nástroj", "0"},
                                      {"Beta", "2.0", "Druhý nástroj s nulou", "1"},
                                      {"Gama", "3.0", "Tretí nástroj", "2"},
                                      {"A&lfa <b>tučne</b>", "1.0", "Prvý nástroj", "3"},
                                      {"Preč", "0.1", "Nie je", "4"}}));
        EXPECT_EQ(ticks(manager->modulsview), (QList<bool>{true, true, true, true, false}));
        QList<bool> icons;
        for (int i = 0; i < manager->modulsview->topLevelItemCount(); ++i)
            icons.append(!manager->modulsview->topLevelItem(i)->icon(0).isNull());
        EXPECT_EQ(icons, (QList<bool>{true, true, false, true, false}));
        // Listing and selecting wrote no flag.
        EXPECT_EQ(rows(program().moduleTable()), before);
        manager->close();
    });
    EXPECT_EQ(rows(program().moduleTable()), before);
}

// A tick changes exactly its row, in memory. OK saves the table; Cancel and Esc put back what
// the file holds; the close box keeps the change in memory without saving it.
TEST_F(ModuleManager, ATickChangesItsRowAndTheWayOutDecidesWhatStays) {
    startManager({QStringLiteral("ab")});
    struct Case {
        const char* name;
        std::function<void(ManagerWindow*)> leave;
        const char* inMemory;
        const char* inFile;
    };
    const Case cases[] = {
        {"OK", [](ManagerWindow* m) { QTest::mouseClick(m->BitBtn3, Qt::LeftButton); }, "0", "0"},
        {"Enter", [](ManagerWindow* m) { QTest::keyClick(m->fileview, Qt::Key_Return); }, "0", "0"},
        {"Zrušiť", [](ManagerWindow* m) { QTest::mouseClick(m->CancelBtn, Qt::LeftButton); }, "1",
         "1"},
        {"Esc", [](ManagerWindow* m) { QTest::keyClick(m->modulsview, Qt::Key_Escape); }, "1", "1"},
        {"close box", [](ManagerWindow* m) { m->close(); }, "0", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleTable table(program().moduleTable());
        // Each case starts from row 0 enabled, saved, and with menus rebuilt, so no case depends
        // on the one before.
        table.setEnabled(0, true);
        program().moduleTable().SaveTable();
        main->MenuTool();
        const QList<QStringList> before = rows(program().moduleTable());
        withManager([&](ManagerWindow* manager) {
            click(manager->fileview, item(manager->fileview, moduleFile(QStringLiteral("ab"))));
            toggle(manager->modulsview, manager->modulsview->topLevelItem(0));
            QList<QStringList> expected = before;
            // Column 0 of a row is its enabled flag, "1" or "0".
            expected[0][0] = "0";
            EXPECT_EQ(rows(program().moduleTable()), expected);
            EXPECT_EQ(ticks(manager->modulsview), (QList<bool>{false, true}));
            c.leave(manager);
        });
        EXPECT_EQ(rows(program().moduleTable()).at(0).at(0), QString::fromLatin1(c.inMemory));
        EXPECT_EQ(savedRows().at(0).at(0), QString::fromLatin1(c.inFile));
        EXPECT_EQ(rows(program().moduleTable()).at(1), before.at(1));
        // The menus follow the table in memory as soon as the manager closes.
        EXPECT_EQ(menuItems().size(), c.inMemory == std::string("1") ? 2 : 1);
    }
}

TEST_F(ModuleManager, RemovingAsksFirstAndDeletesAModuleFileOnlyAfterTheWarning) {
    // A module file outside the module folder, removed without the warning and never deleted.
    const QString outside = programFolder->path(QStringLiteral("elsewhere/other.mdm"));
    const unsigned question =
        platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2;
    const QString warning = QStringLiteral(
        "Pretože sa súbor nachádza v priečinku, z ktorého sa nástroje\rinštalujú automaticky, "
        "bude vymazaný aj z tohto priečinka.\r\rNaozaj chcete súbor vymazať? ");
    struct Case {
        const char* name;
        QString item;
        QList<int> answers;
        QStringList questions; // the texts asked, in order
        QStringList pathsLeft;
        bool fileLeft; // the module file of the item still exists
    };
    const QString inFolder = moduleFile(QStringLiteral("ab"));
    const QString all = TToolsF::AllFiles;
    const QString askAll = QStringLiteral("Naozaj chcete vymazat všetky moduly?");
    const QString askOne = QStringLiteral("Naozaj chcete vymazat označený modul?");
    // Two rows for each of the three module files, in installation order: the folder's files
    // first, then the one added from outside.
    const QStringList everything{inFolder,         inFolder, moduleFile("bc"),
                                 moduleFile("bc"), outside,  outside};
    const Case cases[] = {
        {"all, no", all, {platform::IDNO}, {askAll}, everything, true},
        {"all, yes", all, {platform::IDYES}, {askAll}, {}, true},
        {"in the folder, no", inFolder, {platform::IDNO}, {askOne}, everything, true},
        {"in the folder, yes, then no",
         inFolder,
         {platform::IDYES, platform::IDNO},
         {askOne, warning},
         everything,
         true},
        {"in the folder, yes, yes",
         inFolder,
         {platform::IDYES, platform::IDYES},
         {askOne, warning},
         everything.mid(2),
         false},
        {"elsewhere, yes", outside, {platform::IDYES}, {askOne}, everything.mid(0, 4), true},
    };
    startManager({QStringLiteral("ab"), QStringLiteral("bc")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds files and table from scratch: the files placed again, the folder
        // installed, then the outside file added, and earlier boxes cleared so only this case's
        // questions count.
        place(builtModule(QStringLiteral("ab")), inFolder);
        place(builtModule(QStringLiteral("noicon")), outside);
        program().moduleTable().ClearTable();
        toolsWindow->UpdateAll();
        waitForModules();
        toolsWindow->UpdateModuls({outside});
        waitForModules();
        programFolder->boxes.clear();
        // For the all-files case the file checked is the one in the module folder, which removing
        // all leaves on disk.
        const QString itemFile = c.item == all ? inFolder : c.item;
        withManager([&](ManagerWindow* manager) {
            click(manager->fileview, item(manager->fileview, c.item));
            // Answers are queued before the click, since each box is modal.
            for (int answer : c.answers)
                programFolder->boxes.answer({answer});
            QTest::mouseClick(manager->DelBtn, Qt::LeftButton);
            if (c.pathsLeft.isEmpty()) {
                // With the table cleared and the host's memory gone, not even the all-files item
                // remains.
                EXPECT_EQ(manager->fileview->topLevelItemCount(), 0);
            }
            manager->close();
        });
        QStringList paths;
        for (int r = 0; r < int(program().moduleTable().Lines()); ++r)
            paths << ModuleTable(program().moduleTable()).path(r);
        EXPECT_EQ(paths, c.pathsLeft);
        EXPECT_EQ(QFile::exists(itemFile), c.fileLeft);
        QStringList asked;
        for (const ScriptedAnswerer::Shown& box : programFolder->boxes.shown()) {
            asked << box.text;
            // Only the warning has its own caption and icon, and it lacks DEFBUTTON2.
            EXPECT_EQ(box.caption, box.text == warning ? QStringLiteral("Upozornenie")
                                                       : QStringLiteral("Moduly"));
            EXPECT_EQ(box.flags, box.text == warning
                                     ? unsigned(platform::MB_YESNO | platform::MB_ICONWARNING)
                                     : question);
        }
        EXPECT_EQ(asked, c.questions);
    }
}

// Removing a module of the folder and pressing Zrušiť brings its rows back though its file is
// gone: its operations run nothing, and the next installation drops them.
TEST_F(ModuleManager, CancelAfterRemovingBringsTheRowsBack) {
    startManager({QStringLiteral("ab")});
    listAndSelect({addMp3(QStringLiteral("a.mp3"))}, {0});
    withManager([&](ManagerWindow* manager) {
        click(manager->fileview, item(manager->fileview, moduleFile(QStringLiteral("ab"))));
        programFolder->boxes.answer({platform::IDYES, platform::IDYES});
        QTest::mouseClick(manager->DelBtn, Qt::LeftButton);
        // The rows are gone in memory only; Cancel then reloads the two saved rows.
        EXPECT_EQ(program().moduleTable().Lines(), 0u);
        QTest::mouseClick(manager->CancelBtn, Qt::LeftButton);
    });
    // The deleted file stays deleted: Cancel restores rows, not files.
    EXPECT_FALSE(QFile::exists(moduleFile(QStringLiteral("ab"))));
    EXPECT_EQ(program().moduleTable().Lines(), 2u);
    ASSERT_EQ(menuItems().size(), 2);
    log.clear();
    programFolder->boxes.clear();
    menuItems().at(0)->trigger();
    // The restored operation's file is gone, so running it logs nothing and asks nothing.
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(programFolder->boxes.count(), 0);
    parts::action(main, "RefreshMelX")->trigger();
    waitForModules();
    // Refreshing installs the folder again, which drops the rows of the missing file.
    EXPECT_EQ(program().moduleTable().Lines(), 0u);
}

// The open dialog starts in the folder it was last used in, kept in the registry; the chosen
// module is installed at once (Zrušiť keeps it), a file that is no module is passed over.
TEST_F(ModuleManager, AddingInstallsTheChosenFileAndKeepsItsFolder) {
    startManager({});
    const QString from = programFolder->path(QStringLiteral("downloads"));
    // A name with a space and without the .mdm suffix, typed in whole.
    const QString added = from + QStringLiteral("/added module");
    place(builtModule(QStringLiteral("ab")), added);
    place(builtModule(QStringLiteral("unsigned")), from + QStringLiteral("/unsigned.mdm"));
    {
        Registry registry(Registry::Root::CurrentUser);
        ASSERT_TRUE(registry.openKey(QStringLiteral("\\Software\\Default\\Last folder"), true));
        registry.writeString(QString(), from);
    }
    const auto choose = [&](const QString& file) {
        script.on(QStringLiteral("OD"), [=](QWidget* window) {
            auto* dialog = static_cast<QFileDialog*>(window);
            EXPECT_EQ(dialog->directory().absolutePath(), from);
            EXPECT_EQ(dialog->nameFilters(),
                      (QStringList{"Modul pre Melvora (*.mdm)", "Všetky súbory (*)"}));
            // The user types the file's name and presses Enter.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->selectAll();
            QTest::keyClicks(name, file);
            QTest::keyClick(name, Qt::Key_Return);
        });
    };
    withManager([&](ManagerWindow* manager) {
        choose(added);
        QTest::mouseClick(manager->AddBtn, Qt::LeftButton);
        // The installation's change rebuilds the list through modulesInstalled.
        waitForModules();
        EXPECT_EQ(texts(manager->fileview),
                  (QList<QStringList>{{TToolsF::AllFiles, "", ""},
                                      {added, "2.5.0.1", "(c) Skúšobný autor <b>ab</b>"}}));
        choose(from + QStringLiteral("/unsigned.mdm"));
        QTest::mouseClick(manager->AddBtn, Qt::LeftButton);
        waitForModules();
        // The file that is no module adds no item and, as checked below, no box.
        EXPECT_EQ(manager->fileview->topLevelItemCount(), 2);
        // Cancel reloads what modulesInstalled saved, so the added module's rows stay.
        QTest::mouseClick(manager->CancelBtn, Qt::LeftButton);
    });
    EXPECT_EQ(programFolder->boxes.count(), 0);
    EXPECT_EQ(rows(program().moduleTable()),
              (QList<QStringList>{
                  row("1", "Alpha", "A&lfa <b>tučne</b>", "Prvý nástroj", "1.0", added, "0"),
                  row("1", "Beta", "Beta", "Druhý nástroj s nulou", "2.0", added, "1")}));
    EXPECT_EQ(menuItems().size(), 2);
    Registry registry(Registry::Root::CurrentUser);
    ASSERT_TRUE(registry.openKeyReadOnly(QStringLiteral("\\Software\\Default\\Last folder")));
    // The kept folder is the added file's, which equals the one seeded.
    EXPECT_EQ(registry.readString(QString()), from);
}

// A module file that another user could change shows why it is not loaded; its rows stay, and
// a new one that is refused shows too.
TEST_F(ModuleManager, FilesThatAreNotLoadedSayWhy) {
    startManager({QStringLiteral("ab")});
    // Made writable by others after its installation: its rows stay, but the refresh refuses it.
    QFile::setPermissions(moduleFile(QStringLiteral("ab")),
                          QFile::permissions(moduleFile(QStringLiteral("ab"))) | QFile::WriteOther);
    // A new file refused by the refresh, so it has no rows.
    place(builtModule(QStringLiteral("bc")), moduleFile(QStringLiteral("bc")));
    QFile::setPermissions(moduleFile(QStringLiteral("bc")),
                          QFile::permissions(moduleFile(QStringLiteral("bc"))) | QFile::WriteOther);
    place(builtModule(QStringLiteral("missing")), moduleFile(QStringLiteral("missing")));
    parts::action(main, "RefreshMelX")->trigger();
    waitForModules();
    // Only the earlier module's two rows remain in the table.
    EXPECT_EQ(program().moduleTable().Lines(), 2u);
    const QString writable = QStringLiteral("do súboru môžu zapisovať aj iní používatelia");
    withManager([&](ManagerWindow* manager) {
        // The all-files item, the two world-writable files and the one lacking an export.
        EXPECT_EQ(manager->fileview->topLevelItemCount(), 4);
        click(manager->fileview, item(manager->fileview, moduleFile(QStringLiteral("ab"))));
        EXPECT_TRUE(manager->FileProblem->text().contains(writable));
        // A refused file with rows still lists its operations; a refused file without rows, below,
        // lists none.
        EXPECT_EQ(manager->modulsview->topLevelItemCount(), 2);
        QTreeWidgetItem* bc = item(manager->fileview, moduleFile(QStringLiteral("bc")));
        EXPECT_TRUE(bc->toolTip(0).contains(writable));
        click(manager->fileview, bc);
        EXPECT_TRUE(manager->FileProblem->text().contains(writable));
        EXPECT_EQ(manager->modulsview->topLevelItemCount(), 0);
        click(manager->fileview, item(manager->fileview, moduleFile(QStringLiteral("missing"))));
        EXPECT_TRUE(manager->FileProblem->text().contains(QStringLiteral("MelvoraNoSuchExport")));
        click(manager->fileview, manager->fileview->topLevelItem(0));
        // The all-files item has no problem to show.
        EXPECT_TRUE(manager->FileProblem->text().isEmpty());
        manager->close();
    });
}

TEST_F(ModuleManager, AnEmptyTableListsNoFileAndIsSavedByTheInstallation) {
    startManager({});
    // The installation saved the empty table before the manager opened.
    EXPECT_EQ(savedRows(), QList<QStringList>{});
    withManager([&](ManagerWindow* manager) {
        EXPECT_EQ(manager->fileview->topLevelItemCount(), 0);
        EXPECT_EQ(manager->window->windowTitle(), QStringLiteral("Pridať alebo odobrať nástroje"));
        EXPECT_EQ(manager->window->size(), QSize(656, 460));
        EXPECT_TRUE(manager->window->windowFlags() & Qt::WindowStaysOnTopHint);
        QTest::mouseClick(manager->BitBtn3, Qt::LeftButton);
    });
}

// A module whose GetProc crashes and one whose GetProc never returns, beside Pellory: the
// program starts with Pellory's operations, and the manager names both files with their
// reasons.
TEST_F(ModuleManager, FaultyModulesBesidePelloryCannotStopTheProgram) {
    // A working module beside the crashing and hanging ones.
    const QString pellory = programFolder->path(QStringLiteral("Moduls/pellory.mdm"));
    place(QStringLiteral(PELLORY_MODULE), pellory);
    startManager({QStringLiteral("crash"), QStringLiteral("hang")});
    QStringList captions;
    for (const QAction* action : menuItems())
        captions << action->text();
    // Only the working module's two operations reach the menus, and only its two buttons.
    EXPECT_EQ(captions,
              (QStringList{"Pomenovať súbory podľa ID3 Tag", "Zmeniť na veľké/malé písmená"}));
    EXPECT_EQ(buttons().size(), 2);
    withManager([&](ManagerWindow* manager) {
        // The all-files item and the three module files.
        EXPECT_EQ(manager->fileview->topLevelItemCount(), 4);
        click(manager->fileview, item(manager->fileview, moduleFile(QStringLiteral("crash"))));
        EXPECT_TRUE(manager->FileProblem->text().contains(
            QStringLiteral("pri zisťovaní svojich nástrojov")))
            << manager->FileProblem->text().toStdString();
        click(manager->fileview, item(manager->fileview, moduleFile(QStringLiteral("hang"))));
        EXPECT_TRUE(manager->FileProblem->text().contains(QStringLiteral("neodpovedal")))
            << manager->FileProblem->text().toStdString();
        click(manager->fileview, item(manager->fileview, pellory));
        EXPECT_TRUE(manager->FileProblem->text().isEmpty());
        // The working module lists its two operations and no problem.
        EXPECT_EQ(manager->modulsview->topLevelItemCount(), 2);
        manager->close();
    });
}

// Opened while a module's listing is pending, the manager names the file as still being listed;
// when the listing ends, its lists follow, the chosen file stays chosen and says why it was
// refused.
TEST_F(ModuleManager, AFileBeingListedSaysSoUntilItsListingEnds) {
    // Long enough for the manager to open under a sanitizer on a busy machine.
    listingTime = std::chrono::milliseconds(3000);
    place(builtModule(QStringLiteral("hang")), moduleFile(QStringLiteral("hang")));
    // Started without waiting, so the listing is still running when the manager opens.
    startManagerAsync();
    withManager([&](ManagerWindow* manager) {
        ASSERT_TRUE(host->Installing());
        click(manager->fileview, item(manager->fileview, moduleFile(QStringLiteral("hang"))));
        // While pending, the item shows the waiting text in place of any reason.
        EXPECT_EQ(manager->FileProblem->text(), QStringLiteral("Nástroje modulu sa ešte zisťujú."));
        // Once the listing times out the host refuses the file, and modulesInstalled keeps it
        // selected so the label shows why.
        waitForModules();
        EXPECT_TRUE(manager->FileProblem->text().contains(QStringLiteral("neodpovedal do 3 s")))
            << manager->FileProblem->text().toStdString();
        manager->close();
    });
    // The refused module left no rows in the saved table.
    EXPECT_EQ(savedRows(), QList<QStringList>{});
}

// Under a umask of 002 the program makes its missing module folder writable by its owner only,
// so that the modules put there are loaded.
TEST(ModuleFolder, TheProgramMakesItWritableByItsOwnerOnlyWhateverTheUmask) {
    ProgramFolder folder;
    // Under umask 002 a new folder would get 0775; the test expects the program to narrow it to
    // 0755.
    const mode_t old = ::umask(002);
    folder.start();
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder.path(QStringLiteral("Moduls"))).constData(), &st), 0);
    // 07777 keeps the permission bits and drops the file type bits.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    folder.stop();
}

} // namespace
