#pragma once

#include "list/ListSession.h"
#include "list/TagWriteGuard.h"
#include "program/ColumnStore.h"
#include "program/Settings.h"

#include "Records.h"

#include <QString>

#include <memory>

class DnArray;
class ModuleHost;

// The program without its windows: what the windows share, made once by the program entry
// before the first window and kept until the last is gone. It holds the program folder, the
// list (the list session with the two records a file's tags are read into, and in it the tag
// panel's line), the column table, the module table with the module host, the settings, the
// program's one tag write and the current folder. Each window is handed what it uses when it
// is made; tests make a program over a scratch program folder, without any window.
class Program {
public:
    // programFile: the program file's path; its folder is the program folder.
    explicit Program(const QString& programFile);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    QString programFile() const { return programFile_; }
    // The folder of the program file, ending in "/": the settings files, the tables and the
    // module folder "Moduls" lie there.
    const QString& programDir() const { return programDir_; }
    // "Melvora.ini" there: the program's settings and each window's.
    QString settingsFile() const { return programDir_ + QStringLiteral("Melvora.ini"); }

    ListSession& list() { return *list_; }
    const ListSession& list() const { return *list_; }
    // The column table "Config.cfg".
    ColumnStore& columns() { return columns_; }
    // The module table "Moduls.dat", which the module host installs into.
    DnArray& moduleTable() const { return *moduleTable_; }
    ModuleHost& modules() const { return *modules_; }
    // Read from "Melvora.ini" when the program is made; the settings dialog edits them.
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    TagWrites& tagWrites() { return tagWrites_; }

    // The folder chosen in the folder panel: the root of searches and of the copy and move
    // commands' picker.
    const QString& currentFolder() const { return currentFolder_; }
    void setCurrentFolder(const QString& folder) { currentFolder_ = folder; }

    // --- Start-up steps, which the main window runs in its order, each under its error box ---
    // Writes the ".mdm" file type into the registry; throws RegistryError when it cannot.
    void registerModuleFileType() const;
    // Makes the module folder when it is missing, writable by its owner alone.
    void makeModuleFolder() const;
    // Reads the column table and the module table; an unreadable file leaves its table empty.
    void loadTables();

private:
    QString programFile_;
    QString programDir_;
    // The records a file's tags are read into; the list outlives neither.
    std::unique_ptr<TTag1Rec> tag1_ = std::make_unique<TTag1Rec>();
    std::unique_ptr<TTag2Rec> tag2_ = std::make_unique<TTag2Rec>();
    std::unique_ptr<ListSession> list_;
    ColumnStore columns_;
    std::unique_ptr<DnArray> moduleTable_;
    // Over the module table, which it outlives not.
    std::unique_ptr<ModuleHost> modules_;
    Settings settings_;
    TagWrites tagWrites_;
    QString currentFolder_;
};
