#pragma once

#include <QList>

class FileListModel;
class QAction;
class QMenu;
class QToolBar;
class TF1;

// The main window's actions, menus and tool bars as a user's test reaches them: by the design
// name each carries as its object name.
namespace parts {

// The program's main window: the one window of class TF1 open; fails the test when there is none.
TF1* mainWindow();

// The action of the main window's action list (or About, N9) with that name; fails the test
// when there is none.
QAction* action(const TF1* main, const char* name);
QMenu* menu(const TF1* main, const char* name);
QToolBar* toolBar(const TF1* main, const char* name);
// The actions of the action list: the main window's own actions that have a category.
QList<QAction*> actionList(const TF1* main);
// The place of the module tool bar "ToolBar" in "ToolBar1".
QAction* moduleToolBarItem(const TF1* main);

// The list's store, writable, for a test that sets up what no command makes (a line without
// its file, a cell changed by hand, entries not loaded yet). The program changes it only through
// the list session.
FileListModel& listStore(TF1* main);

} // namespace parts
