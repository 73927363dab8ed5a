// The module operations in the main window's menus and tool bar, and running them over the
// selected lines.
#include "ModuleWindowFixture.h"

#include "look/Pictures.h"
#include "mainwindow/TF1.h"
#include "modulehost/ModuleTable.h"
#include "modulemanager/TToolsF.h"

#include "ProcessMessages.h"
#include "dnarray/DnArray.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/WindowParts.h"

#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using moduletest::builtModule;
using moduletest::isLoaded;
using moduletest::place;

namespace {

// A module item or button as the user meets it.
struct Item {
    QString text;
    QString statusTip;
    int row;
    int image;
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* out) {
    *out << "{" << item.text.toStdString() << ", " << item.statusTip.toStdString() << ", "
         << item.row << ", " << item.image << "}";
}

class ModuleMenus : public ModuleWindowFixture {
protected:
    static QList<Item> items(const QList<QAction*>& actions) {
        QList<Item> list;
        for (const QAction* action : actions)
            list.append({action->text(), action->statusTip(), action->data().toInt(),
                         action->property("ImageIndex").toInt()});
        return list;
    }

    QColor pixel(int image, int x, int y) const {
        return main->images().icon(image).pixmap(16, 16).toImage().pixelColor(x, y);
    }

    // Three listed files; the lines given are selected.
    QStringList listThree(const QList<int>& selected) {
        const QStringList paths{addMp3(QStringLiteral("a one.mp3")),
                                addMp3(QStringLiteral("b ž.mp3")),
                                addMp3(QStringLiteral("c three.mp3"))};
        listAndSelect(paths, selected);
        return paths;
    }

    QString run(const QString& variant, const QString& operation, const QString& files) const {
        return variant + QStringLiteral(" run ") + operation + QStringLiteral(" parent ") + files;
    }
};

TEST_F(ModuleMenus, EveryEnabledOperationInBothMenusAndTheToolBarOnceAfterEachRebuild) {
    startManager({QStringLiteral("ab"), QStringLiteral("noicon")});
    const int base = int(pictures::Count);
    EXPECT_EQ(base, int(pictures::Count));
    // Table rows: ab Alpha, ab Beta, noicon Gamma (no icon), noicon Alpha.
    const QList<Item> all{
        {QStringLiteral("A&&lfa <b>tučne</b>"), QStringLiteral("Prvý nástroj"), 0, base},
        {QStringLiteral("Beta"), QStringLiteral("Druhý nástroj s nulou"), 1, base + 1},
        {QStringLiteral("Gama"), QStringLiteral("Tretí nástroj"), 2, int(pictures::Module)},
        {QStringLiteral("A&&lfa <b>tučne</b>"), QStringLiteral("Prvý nástroj"), 3, base + 2},
    };
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        SCOPED_TRACE(rebuild);
        EXPECT_EQ(items(menuItems()), all);
        EXPECT_EQ(items(popupItems()), all);
        EXPECT_EQ(items(buttons()), all);
        EXPECT_EQ(main->images().count(), base + 3);
        EXPECT_TRUE(parts::moduleToolBarItem(main)->isVisible());
        main->MenuTool();
    }
    EXPECT_EQ(parts::menu(main, "ToolsM")->actions().at(0)->text(),
              QStringLiteral("&Pridať alebo odobrať...\tCtrl+M"));
    EXPECT_TRUE(parts::menu(main, "ToolsM")->actions().at(1)->isSeparator());
    EXPECT_EQ(parts::action(main, "ToolsX")->icon().cacheKey(),
              main->images().icon(pictures::Tools).cacheKey());
    EXPECT_EQ(pictures::Tools, 19);
    EXPECT_EQ(pictures::Module, 21);

    // The icons are drawn at 16 x 16 on the button face, and each operation keeps its own.
    const QColor face = main->palette().color(QPalette::Button);
    EXPECT_EQ(pixel(base, 0, 0), face);
    EXPECT_EQ(pixel(base, 5, 5), QColor(220, 0, 0));
    EXPECT_EQ(pixel(base + 1, 5, 5), QColor(0, 180, 0));
    EXPECT_EQ(pixel(base + 2, 5, 5), QColor(220, 0, 0));

    // A tool tip shows the module's text as it stands: title, line break, description.
    QToolButton* button = qobject_cast<QToolButton*>(
        parts::toolBar(main, "ToolBar")->widgetForAction(buttons().at(0)));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("A&amp;lfa &lt;b&gt;tučne&lt;/b&gt;")))
        << button->toolTip().toStdString();
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("\nPrvý nástroj")));

    // A disabled operation has neither an item nor a button; the pictures follow.
    ModuleTable table(program().moduleTable());
    table.setEnabled(1, false);
    main->MenuTool();
    main->MenuTool();
    const QList<Item> enabled{all[0], {all[2]}, {all[3].text, all[3].statusTip, 3, base + 1}};
    EXPECT_EQ(items(menuItems()), enabled);
    EXPECT_EQ(items(popupItems()), enabled);
    EXPECT_EQ(items(buttons()), enabled);
    EXPECT_EQ(main->images().count(), base + 2);
}

TEST_F(ModuleMenus, TheToolBarOfAnEmptyTableIsHidden) {
    startManager({});
    EXPECT_FALSE(parts::moduleToolBarItem(main)->isVisible());
    EXPECT_TRUE(menuItems().isEmpty());
    EXPECT_EQ(parts::menu(main, "ToolsM")->actions().size(), 2);

    // Rows, none of them enabled: the bar is shown without buttons.
    place(builtModule(QStringLiteral("ab")), moduleFile(QStringLiteral("ab")));
    toolsWindow->UpdateAll();
    waitForModules();
    ModuleTable table(program().moduleTable());
    table.setEnabled(0, false);
    table.setEnabled(1, false);
    main->MenuTool();
    EXPECT_TRUE(parts::moduleToolBarItem(main)->isVisible());
    EXPECT_TRUE(buttons().isEmpty());
    EXPECT_TRUE(menuItems().isEmpty());
}

TEST_F(ModuleMenus, AnItemAndAButtonRunTheirOperationOverTheSelectedLinesInListOrder) {
    startManager({QStringLiteral("ab")});
    const QStringList paths = listThree({2, 0});
    const QString files = paths[0] + QStringLiteral("\r\n") + paths[2] + QStringLiteral("\r\n");
    log.clear();

    menuItems().at(0)->trigger();
    EXPECT_FALSE(isLoaded(moduleFile(QStringLiteral("ab"))));
    QTest::mouseClick(parts::toolBar(main, "ToolBar")->widgetForAction(buttons().at(1)),
                      Qt::LeftButton);
    EXPECT_FALSE(isLoaded(moduleFile(QStringLiteral("ab"))));
    popupItems().at(1)->trigger();
    EXPECT_EQ(log.runs(), (QStringList{run("ab", "Alpha", files), run("ab", "Beta", files),
                                       run("ab", "Beta", files)}));
    EXPECT_EQ(log.count(QStringLiteral("ab load")), 3);
    EXPECT_EQ(log.count(QStringLiteral("ab unload")), 3);

    // Without a selected line nothing runs.
    log.clear();
    main->listView()->clearSelection();
    menuItems().at(0)->trigger();
    QTest::mouseClick(parts::toolBar(main, "ToolBar")->widgetForAction(buttons().at(0)),
                      Qt::LeftButton);
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_EQ(programFolder->boxes.count(), 0);
}

TEST_F(ModuleMenus, AMissingExportAndAThrowingOperationShowTheFailureBox) {
    startManager({QStringLiteral("ab"), QStringLiteral("boom")});
    listThree({1});
    ModuleTable table(program().moduleTable());
    // Rows: ab Alpha, ab Beta, boom Boom, boom Alpha. Alpha of ab no longer exists by this name.
    table.setCell(0, ModuleTable::ProcName, QStringLiteral("Vanished"));
    main->MenuTool();
    log.clear();
    menuItems().at(0)->trigger();
    menuItems().at(2)->trigger();
    ASSERT_EQ(programFolder->boxes.count(), 2);
    for (const ScriptedAnswerer::Shown& box : programFolder->boxes.shown()) {
        EXPECT_EQ(box.text, QStringLiteral("Modul sa nedá spustiť. Kontaktujte autora modulu."));
        EXPECT_EQ(box.caption, QStringLiteral("Spustenie modulu"));
        EXPECT_EQ(box.flags, unsigned(platform::MB_OK | platform::MB_ICONERROR));
    }
    EXPECT_FALSE(isLoaded(moduleFile(QStringLiteral("ab"))));
    EXPECT_FALSE(isLoaded(moduleFile(QStringLiteral("boom"))));
    EXPECT_FALSE(host->Running());

    // The program goes on: the next operation runs.
    menuItems().at(3)->trigger();
    EXPECT_EQ(
        log.runs(),
        (QStringList{run("boom", "Boom", main->listView()->model()->fileNameOf(1) + "\r\n"),
                     run("boom", "Alpha", main->listView()->model()->fileNameOf(1) + "\r\n")}));
    EXPECT_EQ(log.count(QStringLiteral("ab load")), 1);
    EXPECT_EQ(log.count(QStringLiteral("ab unload")), 1);
    EXPECT_EQ(programFolder->boxes.count(), 2);
}

// A row's path is no proof that its file is still a module that may run: the file is checked
// again before every run. One that is gone or no module runs nothing and shows nothing; one
// refused for a reason shows the failure box with that reason, as the manager does.
TEST_F(ModuleMenus, TheModuleFileIsCheckedAgainBeforeEachRun) {
    startManager({QStringLiteral("ab")});
    listThree({0});
    const QString path = moduleFile(QStringLiteral("ab"));
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* reason; // "": no box
    };
    const Case cases[] = {
        {"unsigned file", [&] { place(builtModule(QStringLiteral("unsigned")), path); }, ""},
        {"world-writable",
         [&] { QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOther); },
         "do súboru môžu zapisovať aj iní používatelia"},
        {"missing symbol", [&] { place(builtModule(QStringLiteral("missing")), path); },
         "MelvoraNoSuchExport"},
        {"gone", [&] { QFile::remove(path); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(builtModule(QStringLiteral("ab")), path);
        c.change();
        log.clear();
        programFolder->boxes.clear();
        menuItems().at(0)->trigger();
        EXPECT_TRUE(log.lines().isEmpty());
        EXPECT_FALSE(isLoaded(path));
        if (!*c.reason) {
            EXPECT_EQ(programFolder->boxes.count(), 0);
            continue;
        }
        ASSERT_EQ(programFolder->boxes.count(), 1);
        const ScriptedAnswerer::Shown box = programFolder->boxes.shown().first();
        EXPECT_TRUE(box.text.startsWith(
            QStringLiteral("Modul sa nedá spustiť. Kontaktujte autora modulu.\r\r")));
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.reason))) << box.text.toStdString();
        EXPECT_EQ(box.caption, QStringLiteral("Spustenie modulu"));
    }
}

// A module refused at the installation keeps its items; choosing one says why, and a row that
// names a function of the C library shows the failure box without calling it. The program goes
// on.
TEST_F(ModuleMenus, RefusedModulesAndForeignFunctionsShowTheFailureBox) {
    startManager({QStringLiteral("ab")});
    listThree({0});
    const QString path = moduleFile(QStringLiteral("ab"));
    ModuleTable table(program().moduleTable());
    place(builtModule(QStringLiteral("crash")), moduleFile(QStringLiteral("crash")));
    // The rows of ab stay when its file turns into one whose GetProc crashes.
    place(builtModule(QStringLiteral("crash")), path);
    parts::action(main, "RefreshMelX")->trigger();
    waitForModules();
    ASSERT_EQ(menuItems().size(), 2);
    programFolder->boxes.clear();
    menuItems().at(0)->trigger();
    ASSERT_EQ(programFolder->boxes.count(), 1);
    EXPECT_TRUE(programFolder->boxes.shown().first().text.contains(
        QStringLiteral("pri zisťovaní svojich nástrojov")))
        << programFolder->boxes.shown().first().text.toStdString();

    place(builtModule(QStringLiteral("ab")), path);
    parts::action(main, "RefreshMelX")->trigger();
    waitForModules();
    table.setCell(1, ModuleTable::ProcName, QStringLiteral("exit"));
    main->MenuTool();
    programFolder->boxes.clear();
    log.clear();
    menuItems().at(1)->trigger();
    ASSERT_EQ(programFolder->boxes.count(), 1);
    EXPECT_EQ(programFolder->boxes.shown().first().text,
              QStringLiteral("Modul sa nedá spustiť. Kontaktujte autora modulu."));
    menuItems().at(0)->trigger();
    EXPECT_EQ(log.runs(),
              QStringList{run("ab", "Alpha", main->listView()->model()->fileNameOf(0) + "\r\n")});
}

// Tries, once, in the middle of a job (a hook of the processing of pending messages), what a
// user could: the manager, the refresh, a module item and a module button. Each must be
// refused; managerShown tells whether the manager came up anyway.
class ModuleCommandsDuringAJob {
public:
    explicit ModuleCommandsDuringAJob(TF1* main) {
        platform::setProcessMessagesHook([this, main] {
            if (tried_ || !main->ModuleCommandsRefused())
                return;
            tried_ = true;
            const QList<QAction*> buttons = parts::toolBar(main, "ToolBar")->actions();
            QTimer::singleShot(0, [this, main] {
                auto* manager = parts::find<TToolsF>(main, "ToolsF");
                managerShown_ = manager->isVisible();
                manager->reject();
            });
            parts::action(main, "ToolsX")->trigger();
            parts::action(main, "RefreshMelX")->trigger();
            parts::menu(main, "ToolsM")->actions().at(2)->trigger();
            QTest::mouseClick(parts::toolBar(main, "ToolBar")->widgetForAction(buttons.at(0)),
                              Qt::LeftButton);
            QCoreApplication::processEvents();
        });
    }
    ~ModuleCommandsDuringAJob() { platform::setProcessMessagesHook({}); }

    bool tried() const { return tried_; }
    bool managerShown() const { return managerShown_; }

private:
    bool tried_ = false;
    bool managerShown_ = false;
};

// While an operation runs (here: while the tag library rewrites a file for it and lets the
// windows process their messages) or a search lists files, the refresh, the manager and other
// operations are refused.
TEST_F(ModuleMenus, NothingRebuildsOrRunsWhileAnOperationRuns) {
    startManager({QStringLiteral("ab"), QStringLiteral("tagger")});
    // A file whose ID3v2 rewrite takes several blocks.
    tagfiles::Tag2 tag;
    tag.title = QStringLiteral("Pôvodný");
    const QString song = addMp3(QStringLiteral("song.mp3"), std::nullopt, tag, 40000);
    listAndSelect({song}, {0});
    const QList<QAction*> before = menuItems();
    ASSERT_EQ(before.size(), 3);
    log.clear();
    {
        const ModuleCommandsDuringAJob attempt(main);
        before.at(2)->trigger();
        EXPECT_TRUE(attempt.tried());
        EXPECT_FALSE(attempt.managerShown());
    }
    EXPECT_EQ(menuItems(), before);
    EXPECT_EQ(log.runs().size(), 1);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("tagger tagged 0 0")));
    EXPECT_FALSE(main->ModuleCommandsRefused());

    // Afterwards they work again.
    before.at(0)->trigger();
    EXPECT_EQ(log.runs().size(), 2);
}

TEST_F(ModuleMenus, NothingRebuildsOrRunsWhileASearchRuns) {
    startManager({QStringLiteral("ab")});
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
        addMp3(QString::fromLatin1(name));
    searchFolderAloneUnsorted();
    // A search keeps the lines selected before it until it replaces them.
    listAndSelect({addMp3(QStringLiteral("other/x.mp3"))}, {0});
    const QList<QAction*> before = menuItems();
    log.clear();
    {
        const ModuleCommandsDuringAJob attempt(main);
        search(music());
        EXPECT_TRUE(attempt.tried());
        EXPECT_FALSE(attempt.managerShown());
    }
    EXPECT_EQ(menuItems(), before);
    EXPECT_TRUE(log.lines().isEmpty());
}

// After a module file is put into "Moduls" the refresh offers its operations; after it is
// taken away they go.
TEST_F(ModuleMenus, TheRefreshFollowsTheModuleFolder) {
    startManager({});
    place(builtModule(QStringLiteral("ab")), moduleFile(QStringLiteral("ab")));
    parts::action(main, "RefreshMelX")->trigger();
    waitForModules();
    EXPECT_EQ(menuItems().size(), 2);
    EXPECT_TRUE(QFile::exists(programFolder->path(QStringLiteral("Moduls.dat"))));
    QFile::remove(moduleFile(QStringLiteral("ab")));
    parts::action(main, "RefreshMelX")->trigger();
    waitForModules();
    EXPECT_TRUE(menuItems().isEmpty());
    EXPECT_FALSE(parts::moduleToolBarItem(main)->isVisible());
}

} // namespace
