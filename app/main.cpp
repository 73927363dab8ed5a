// The program entry: makes the program, creates the windows in their fixed order, each handed
// what it uses, and runs the message loop.
#include "colsearch/TSortF.h"
#include "config/TConfigF.h"
#include "exports/UpdateFilesExport.h"
#include "filecommands/FileCommands.h"
#include "finder/TFinderF.h"
#include "folder/TFolderF.h"
#include "look/ReadableIndicators.h"
#include "mainwindow/HintTimingStyle.h"
#include "mainwindow/TF1.h"
#include "modulehost/ModuleHost.h"
#include "modulemanager/TToolsF.h"
#include "player/TPlayerF.h"
#include "program/Program.h"
#include "tagcopy/TTagerF.h"
#include "tagpanel/TTagF.h"

#include "Application.h"

#include <QScreen>
#include <QStyleFactory>

#include <csignal>

int main(int argc, char** argv) {
    // Under a file size limit (ulimit -f, a batch system, a container) a write past it fails
    // with an error the program reports, instead of ending the program: the settings files,
    // the file library's copies.
    std::signal(SIGXFSZ, SIG_IGN);
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Melvora"));
    // Qt's own texts (standard buttons, the font dialog, edit menus) in the program's language.
    Application::installQtTranslation(QStringLiteral("sk"));
    // The hint timings and the readable check boxes live in the style; it is set before the
    // windows exist so that none of them is polished twice.
    QApplication::setStyle(new HintTimingStyle(
        new ReadableIndicators(QStyleFactory::create(QStringLiteral("Fusion")))));

    // The program (its list, tables, module host and settings) outlives every window.
    Program program(QCoreApplication::applicationFilePath());
    const ExportedProgram exported(program);

    // The main window first; each later window joins this order when it is built.
    auto* mainWindow = new TF1(program);
    TF1& main = *mainWindow;
    new TFinderF(program, main);
    // Closing the main window ends the program, whatever other window is still open.
    QObject::connect(mainWindow, &TF1::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    auto* tagPanel = new TTagF(program, main);
    tagPanel->FormCreate();
    auto* folderPanel = new TFolderF(program, main);
    new TConfigF(program, main);
    new TSortF(main, program.settingsFile());
    new TTagerF(program, main, *tagPanel);
    // (The overwrite question, next in this order, is made by each file job that asks it.)
    new TPlayerF(program, main);
    // Has the modules installed (their listings end later, side by side, off this thread) and
    // the main window build its module menus and buttons.
    new TToolsF(program, main);
    // The file commands with their folder picker, the last window.
    new FileCommands(program, main, folderPanel);

    // Without a window manager a maximized window keeps its size: fill the screen ourselves.
    mainWindow->setGeometry(mainWindow->screen()->availableGeometry());
    mainWindow->showMaximized();
    const int result = QApplication::exec();
    // No listing child outlives the program, and none reaches the table after its window.
    program.modules().Stop();
    delete mainWindow;
    return result;
}
