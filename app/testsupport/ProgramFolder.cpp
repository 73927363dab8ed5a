#include "testsupport/ProgramFolder.h"

#include "config/TConfigF.h"
#include "exports/UpdateFilesExport.h"
#include "mainwindow/TF1.h"
#include "modulehost/ModuleHost.h"
#include "program/Program.h"

#include "Registry.h"

ProgramFolder::ProgramFolder() {
    Registry::setFilePath(dir() + QStringLiteral("config/registry.ini"));
}

ProgramFolder::~ProgramFolder() {
    // Without the main window's close: nothing is saved any more.
    delete window_;
    exported_.reset();
    program_.reset();
    Registry::setFilePath(QString());
}

Program& ProgramFolder::program() {
    if (!program_) {
        program_ = std::make_unique<Program>(programFile_);
        exported_ = std::make_unique<ExportedProgram>(*program_);
    }
    return *program_;
}

TF1* ProgramFolder::start(bool withSettingsDialog) {
    window_ = new TF1(program());
    if (withSettingsDialog)
        settingsDialog_ = new TConfigF(program(), *window_);
    window_->show();
    return window_;
}

void ProgramFolder::stop() {
    if (window_) {
        window_->close();
        // As the program entry ends: no module listing reaches the table after its window.
        program_->modules().Stop();
        delete window_;
        window_ = nullptr;
        settingsDialog_ = nullptr;
    }
    exported_.reset();
    program_.reset();
}
