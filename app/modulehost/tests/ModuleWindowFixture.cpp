/*
 * Builds on ListWindowFixture to run the module manager inside the main window. startManager
 * copies built modules into the program's Moduls folder and then creates a ModuleHost over the
 * window's module table, gives it to the window and opens TToolsF on it. The accessors return what
 * the manager adds to the tools menu, the popup and the toolbar, and listAndSelect fills and
 * selects the file list.
 */
#include "ModuleWindowFixture.h"

#include "mainwindow/TF1.h"
#include "modulemanager/TToolsF.h"
#include "testsupport/MainWindowParts.h"

#include <QMenu>
#include <QToolBar>

void ModuleWindowFixture::TearDown() {
    ListWindowFixture::TearDown();
    // Runs after the base teardown has destroyed the main window.
    EXPECT_EQ(ToolsF, nullptr) << "the manager goes with the main window";
}

QString ModuleWindowFixture::moduleFile(const QString& variant) const {
    return program->path(QStringLiteral("Moduls/") + variant + QStringLiteral(".mdm"));
}

void ModuleWindowFixture::startManager(const QStringList& variants) {
    for (const QString& variant : variants)
        moduletest::place(moduletest::builtModule(variant), moduleFile(variant));
    createManager();
}

void ModuleWindowFixture::createManager() {
    host = std::make_unique<ModuleHost>(*main->moduleTable());
    main->SetModuleHost(host.get());
    // No pointer is kept here; TearDown expects ToolsF to be null once the window is gone.
    new TToolsF(main, *host);
}

QList<QAction*> ModuleWindowFixture::menuItems() const {
    // The first two actions are skipped; only the entries after them are returned.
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
    // The range is inclusive, so an empty list passes (0, -1).
    main->LoadLines(0, int(paths.size()) - 1);
    main->listView()->clearSelection();
    for (int line : selected)
        main->listView()->setSelected(line, true);
}
