#pragma once

#include "ScriptedAnswerer.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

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

    // Creates the main window and the settings dialog as the program entry does, and shows it.
    TF1* start(bool withSettingsDialog = true);
    // Closes the main window (saving as at the end of the program) and frees it.
    void stop();

    ScriptedAnswerer boxes;

private:
    QTemporaryDir dir_;
    TF1* window_ = nullptr;
};
