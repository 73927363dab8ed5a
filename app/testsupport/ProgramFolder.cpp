#include "testsupport/ProgramFolder.h"

#include "config/TConfigF.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"

#include "Registry.h"

ProgramFolder::ProgramFolder() {
    setProgramFilePath(dir() + QStringLiteral("melvora"));
    Registry::setFilePath(dir() + QStringLiteral("config/registry.ini"));
    CurrentDir.clear();
    TagPanelGone = false;
    SelectedLine = 0;
    SortColumn = 0;
}

ProgramFolder::~ProgramFolder() {
    delete window_;
    setProgramFilePath(QString());
    Registry::setFilePath(QString());
}

TF1* ProgramFolder::start(bool withSettingsDialog) {
    window_ = new TF1;
    if (withSettingsDialog)
        new TConfigF(window_);
    window_->show();
    return window_;
}

void ProgramFolder::stop() {
    if (!window_)
        return;
    window_->close();
    delete window_;
    window_ = nullptr;
}
