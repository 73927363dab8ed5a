/*
 * Test modules are copied into the scratch folder's "Moduls/" first, then a TToolsF manager is
 * built over the program and the main window, and the test waits until the program's module host
 * stops installing. startManagerAsync must run before waitForModules, because it sets the host
 * that the wait reads. The item accessors drop the first two actions of each menu, so index 0 is
 * always the first module operation. listAndSelect replaces the list's contents and its selection
 * in one call.
 */
#include "ModuleWindowFixture.h"

#include "mainwindow/TF1.h"
#include "modulemanager/TToolsF.h"
#include "program/Program.h"
#include "testsupport/MainWindowParts.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

void ModuleWindowFixture::TearDown() {
    ListWindowFixture::TearDown();
    // This runs after the base teardown, because the QPointer only turns null once the manager
    // object has been destroyed.
    EXPECT_EQ(toolsWindow, nullptr) << "the manager goes with the main window";
}

QString ModuleWindowFixture::moduleFile(const QString& variant) const {
    return programFolder->path(QStringLiteral("Moduls/") + variant + QStringLiteral(".mdm"));
}

void ModuleWindowFixture::startManager(const QStringList& variants) {
    for (const QString& variant : variants)
        moduletest::place(moduletest::builtModule(variant), moduleFile(variant));
    createManager();
}

void ModuleWindowFixture::createManager() {
    startManagerAsync();
    waitForModules();
}

void ModuleWindowFixture::startManagerAsync() {
    // The host is stored before waitForModules dereferences it, and the fixture's listingTime is
    // handed over here, so a test must change it before calling this.
    host = &program().modules();
    host->listingTime = listingTime;
    toolsWindow = new TToolsF(program(), *main);
}

void ModuleWindowFixture::waitForModules() {
    // An ASSERT inside this helper only leaves the helper; callers that go on after a timeout then
    // work on modules that are still being installed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !host->Installing(); }, 60000))
        << "the module listings end";
}

void ModuleWindowFixture::openToolsMenu() {
    const QRect title = main->menuBar()->actionGeometry(parts::menu(main, "ToolsM")->menuAction());
    QTest::mouseClick(main->menuBar(), Qt::LeftButton, {}, title.center());
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return parts::menu(main, "ToolsM")->isVisible(); }, 10000));
}

QList<QAction*> ModuleWindowFixture::menuItems() const {
    // In "ToolsM" the first two actions are the manager's own entry and a separator. mid(2)
    // therefore leaves only the operations, in table order, and gives an empty list when there are
    // none.
    return parts::menu(main, "ToolsM")->actions().mid(2);
}

QList<QAction*> ModuleWindowFixture::popupItems() const {
    return parts::menu(main, "ToolsP")->actions().mid(2);
}

QList<QAction*> ModuleWindowFixture::buttons() const {
    return parts::toolBar(main, "ToolBar")->actions();
}

void ModuleWindowFixture::listAndSelect(const QStringList& paths, const QList<int>& selected) {
    parts::listStore(main).clearList();
    parts::listStore(main).appendEntries(paths);
    main->LoadLines(0, int(paths.size()) - 1);
    // Clearing first makes the selection exactly the given lines and not the ones that were
    // selected before.
    main->listView()->clearSelection();
    for (int line : selected)
        main->listView()->setSelected(line, true);
}
