#include "testsupport/MainWindowParts.h"

#include "mainwindow/TF1.h"
#include "testsupport/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

namespace parts {

TF1* mainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<TF1*>(window))
            return main;
    }
    ADD_FAILURE() << "no main window";
    return nullptr;
}

// The window's own actions first: windows docked inside it have actions of their own. About and
// N9 belong to their menus.
QAction* action(const TF1* main, const char* name) {
    if (auto* own = main->findChild<QAction*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly))
        return own;
    return find<QAction>(main, name);
}

QMenu* menu(const TF1* main, const char* name) {
    return find<QMenu>(main, name);
}

QToolBar* toolBar(const TF1* main, const char* name) {
    return find<QToolBar>(main, name);
}

QList<QAction*> actionList(const TF1* main) {
    QList<QAction*> list;
    for (QAction* item : main->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        if (item->property("Category").isValid())
            list.append(item);
    }
    return list;
}

FileListModel& listStore(TF1* main) {
    // The store is not const: the session hands it out read-only to keep the program's windows
    // from writing it.
    return const_cast<FileListModel&>(*main->listView()->model());
}

QAction* moduleToolBarItem(const TF1* main) {
    QToolBar* outer = toolBar(main, "ToolBar1");
    QToolBar* inner = toolBar(main, "ToolBar");
    for (QAction* item : outer->actions()) {
        if (outer->widgetForAction(item) == inner)
            return item;
    }
    ADD_FAILURE() << "ToolBar has no place in ToolBar1";
    return nullptr;
}

} // namespace parts
