// The main window's small commands: the about box, the refresh of folders and modules, the
// keyboard to the list, the switch to the player; and the flat look of its menus.
#include "mainwindow/TF1.h"

#include "about/TAboutF.h"
#include "dock/TDockPanel.h"
#include "menuxp/MenuXpStyle.h"

#include <QMenu>
#include <QMenuBar>

void TF1::connectWindowCommands() {
    connect(aboutAction_, &QAction::triggered, this, &TF1::AboutXExecute);
    connect(refreshAllAction_, &QAction::triggered, this, &TF1::RefreshMelXExecute);
    connect(focusListAction_, &QAction::triggered, this, &TF1::SetListXExecute);
    connect(nextWindowAction_, &QAction::triggered, this, &TF1::NextWinXExecute);
}

void TF1::styleMenus() {
    // A native menu bar (a desktop's global menu) is not drawn by Qt and would show nothing of
    // the look.
    menuBar_->setNativeMenuBar(false);
    // The drop-downs and their submenus (the column search menu, the module menu) follow the
    // bar, now and when they are added later; the pop-up's submenus follow the pop-up.
    MenuXpStyle::apply(menuBar_);
    MenuXpStyle::apply(listPopup_);
}

void TF1::AboutXExecute() {
    ShowAboutBox();
}

void TF1::RefreshMelXExecute() {
    if (ModuleCommandsRefused())
        return;
    SetReady(false);
    try {
        if (folderPanel_ && folderTree_)
            folderTree_->ReRead();
        if (moduleManager_)
            moduleManager_->UpdateAll();
        MenuTool();
    } catch (...) {
        SetReady(true);
        throw;
    }
    SetReady(true);
}

void TF1::SetListXExecute() {
    listView_->setFocus(Qt::ShortcutFocusReason);
}

void TF1::NextWinXExecute() {
    if (player_)
        player_->Activate();
}
