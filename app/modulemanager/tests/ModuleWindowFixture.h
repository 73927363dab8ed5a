#pragma once

#include "ModuleTestSupport.h"
#include "testsupport/ListWindowFixture.h"

#include "modulehost/ModuleHost.h"

#include <QPointer>

class TToolsF;

// The main window and its windows in a scratch program folder, the module manager created
// after them as at start-up, over test modules placed in "Moduls/" first.
class ModuleWindowFixture : public ListWindowFixture {
protected:
    void TearDown() override;

    // "Moduls/<variant>.mdm" of the scratch program folder.
    QString moduleFile(const QString& variant) const;
    // Places each test module as Moduls/<variant>.mdm and creates the module manager.
    void startManager(const QStringList& variants);
    // Makes the module manager over the main window and the program's module host, as the
    // program does, and waits until the modules are installed.
    void createManager();
    // The same without waiting: the listings run on.
    void startManagerAsync();
    // Lets the windows process their messages until the host's installations have ended.
    void waitForModules();
    // The module operations' items of the main menu (its module part), of the pop-up menu,
    // and the tool bar's buttons.
    QList<QAction*> menuItems() const;
    QList<QAction*> popupItems() const;
    QList<QAction*> buttons() const;
    // Opens "&Nástroje" of the menu bar with the mouse.
    void openToolsMenu();
    // Lists the files, one line each, and selects the lines given.
    void listAndSelect(const QStringList& paths, const QList<int>& selected);

    moduletest::ModuleLog log;
    // The program's module host, from createManager on.
    ModuleHost* host = nullptr;
    QPointer<TToolsF> toolsWindow;
    // How long the host lets a module list its operations.
    std::chrono::milliseconds listingTime = moduleinstaller::kListingTime;
};
