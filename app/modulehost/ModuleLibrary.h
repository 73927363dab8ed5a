#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A module file loaded for one call of an operation, and unloaded when this object goes:
// nothing of the module stays in the process between calls.
class ModuleLibrary {
public:
    // Whether the module file at path may be loaded: the path is absolute (a bare name would be
    // searched on the library path), the file is a regular file that carries the module
    // signature (checked on every load: the module table is no proof), and only its owner can
    // change it or its folder. Gives the file's canonical name to load, or an empty one; why
    // then says why for the module manager, and stays empty where the file is silently no
    // module (missing, no signature).
    static QByteArray Check(const QString& path, QString* why = nullptr);

    // Loads the module file at path when Check allows it. Null otherwise, or when dlopen fails
    // (why then holds dlerror's text).
    static std::unique_ptr<ModuleLibrary> Open(const QString& path, QString* why = nullptr);
    // Loads the file Check gave.
    static std::unique_ptr<ModuleLibrary> Load(const QByteArray& file, QString* why = nullptr);

    // Flushes deferred deletions (no object of the module outlives its code), then unloads.
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // The export of that name, null when the module has none.
    void* Symbol(const QByteArray& name) const { return OwnSymbol(handle_, name.constData()); }

    // The symbol of that name defined in the loaded file itself, null when it has none. dlsym
    // alone also finds what the libraries the module depends on define ("exit", "remove").
    // Safe in a forked child: no Qt.
    static void* OwnSymbol(void* handle, const char* name);
    // Why dlopen failed, as the module manager shows it.
    static QString LoadFailure(const char* dlerrorText);

private:
    explicit ModuleLibrary(void* handle) : handle_(handle) {}

    void* handle_;
};
