// The program entry: creates the windows in their fixed order and runs the message loop.
#include "colsearch/TSortF.h"
#include "config/TConfigF.h"
#include "filecommands/FileCommands.h"
#include "finder/TFinderF.h"
#include "folder/TFolderF.h"
#include "mainwindow/HintTimingStyle.h"
#include "mainwindow/TF1.h"
#include "modulehost/ModuleHost.h"
#include "modulemanager/TToolsF.h"
#include "player/TPlayerF.h"
#include "state/MainState.h"
#include "tagcopy/TTagerF.h"
#include "tagpanel/TTagF.h"

#include "Application.h"

#include <QScreen>
#include <QStyleFactory>

int main(int argc, char** argv) {
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Melvora"));
    // Qt's own texts (standard buttons, the font dialog, edit menus) in the program's language.
    Application::installQtTranslation(QStringLiteral("sk"));
    // The hint timings live in the style; it is set before the windows exist so that none of
    // them is polished twice.
    QApplication::setStyle(new HintTimingStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    // The main window first; each later window joins this order when it is built.
    auto* mainWindow = new TF1;
    // The program's one module host, over the main window's module table: the module menus run
    // its operations, the module manager shows and changes what it installed. It outlives the
    // windows that view it.
    ModuleHost modules(*mainWindow->moduleTable());
    mainWindow->SetModuleHost(&modules);
    new TFinderF(mainWindow);
    // Closing the main window ends the program, whatever other window is still open.
    QObject::connect(mainWindow, &TF1::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    (new TTagF(mainWindow))->FormCreate();
    new TFolderF(mainWindow);
    new TConfigF(mainWindow);
    new TSortF(mainWindow);
    new TTagerF(mainWindow);
    // (The overwrite question, next in this order, is made by each file job that asks it.)
    new TPlayerF(mainWindow);
    // Has the modules installed (their listings end later, side by side, off this thread) and
    // the main window build its module menus and buttons.
    new TToolsF(mainWindow, modules);
    // The file commands with their folder picker, the last window.
    new FileCommands(mainWindow);

    // Without a window manager a maximized window keeps its size: fill the screen ourselves.
    mainWindow->setGeometry(mainWindow->screen()->availableGeometry());
    mainWindow->showMaximized();
    const int result = QApplication::exec();
    // No listing child outlives the program, and none reaches the table after its window.
    modules.Stop();
    delete mainWindow;
    return result;
}
