#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A module file loaded for one installation or one call of an operation, and unloaded when this
// object goes: nothing of the module stays in the process between calls.
class ModuleLibrary {
public:
    // Loads the module file at path when it may be loaded: the path is absolute (a bare name
    // would be searched on the library path), the file is a regular file that carries the
    // module signature (checked on every load: the module table is no proof), and only its
    // owner can change it or its folder. Null otherwise; why then says why for the module
    // manager, and stays empty where the file is silently no module (missing, no signature).
    static std::unique_ptr<ModuleLibrary> Open(const QString& path, QString* why = nullptr);

    // Flushes deferred deletions (no object of the module outlives its code), then unloads.
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // The export of that name, null when the module has none.
    void* Symbol(const QByteArray& name) const;

private:
    explicit ModuleLibrary(void* handle) : handle_(handle) {}

    void* handle_;
};
