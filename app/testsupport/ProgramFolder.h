#pragma once

#include "ScriptedAnswerer.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class ExportedProgram;
class Program;
class TConfigF;
class TF1;

// A scratch program folder for window tests: the program file, and with it every settings file
// and table, and the registry file lie in a temporary folder. Message boxes are answered by a
// script and recorded.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();

    QString dir() const { return dir_.path() + QLatin1Char('/'); }
    QString path(const QString& name) const { return dir() + name; }

    // The program file's path the program is made with: by default "melvora" in the folder.
    void setProgramFile(const QString& path) { programFile_ = path; }

    // The program over this folder, made as the program entry makes it (its settings read from
    // the folder as they are then), and the one the exported call-backs reach; made by the
    // first call, or by start(), and gone with stop().
    Program& program();
    // Creates the main window and the settings dialog as the program entry does, and shows it.
    TF1* start(bool withSettingsDialog = true);
    TF1* window() const { return window_; }
    // Null without one.
    TConfigF* settingsDialog() const { return settingsDialog_; }
    // Closes the main window (saving as at the end of the program), frees it and the program.
    // Without it the program's windows go without their close (nothing saved).
    void stop();

    ScriptedAnswerer boxes;

private:
    QTemporaryDir dir_;
    QString programFile_ = dir() + QStringLiteral("melvora");
    std::unique_ptr<Program> program_;
    std::unique_ptr<ExportedProgram> exported_;
    TF1* window_ = nullptr;
    TConfigF* settingsDialog_ = nullptr;
};
