#pragma once

#include <QString>

#include <stdexcept>

// A write to the registry that could not be made (no key open for writing, file not writable).
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The registry the program was designed against, kept as one text file (registry.ini in
// $XDG_CONFIG_HOME/melvora/, ~/.config/melvora/ when unset). Keys live under Windows-style
// roots and are named by backslash paths; key paths and value names are compared ignoring case,
// as Windows does. Every open and write reads the file afresh and every write replaces it whole
// through a temporary file, so nothing is cached between calls and a failed write leaves the
// previous file in place.
class Registry {
public:
    enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

    explicit Registry(Root root = Root::CurrentUser);

    // Opens a key for writing: a path starting with "\" is taken from the root, any other from
    // the key open now (from the root when none is). With canCreate a missing key (and its
    // parents) is created, without it a missing key fails. Fails, returning false, when the
    // file cannot be written (errorString() says why); the key open before stays open.
    bool openKey(const QString& key, bool canCreate);
    // Opens an existing key for reading only.
    bool openKeyReadOnly(const QString& key);
    QString errorString() const { return error_; }
    void closeKey();
    bool hasCurrentKey() const { return open_; }
    // The open key's full path, e.g. "HKEY_CLASSES_ROOT\Melvora.modul\DefaultIcon".
    QString currentPath() const;

    bool keyExists(const QString& key) const;
    bool valueExists(const QString& name) const;
    // The open key's value; the empty name is the key's default value. Missing: the empty text.
    QString readString(const QString& name) const;
    // Writes a value of the key open for writing; throws RegistryError when it cannot.
    void writeString(const QString& name, const QString& value);

    static QString rootName(Root root);
    // The registry file; setFilePath points it elsewhere (tests), the empty text puts back the
    // default.
    static QString filePath();
    static void setFilePath(const QString& path);

private:
    QString absolutePath(const QString& key) const;

    Root root_;
    QString current_; // the open key's path below the root, parts joined by "\"
    bool open_ = false;
    bool writable_ = false;
    QString error_;
};
