#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// The INI write error that TIniOut's WriteString and WriteInteger pass to their caller.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A small INI reader and writer with the rules of the Windows profile functions: sections and
// keys are matched ignoring letter case, the first of duplicates wins, spaces around names and
// values are ignored. Every line that is not changed is written back byte for byte (comments,
// blank lines, key order, text in another encoding), so a save touches only the keys set.
// Files are read with LF or CR LF line ends and keep theirs; a new file gets LF. The text is
// UTF-8. Not QSettings, which reorders sections and rewrites values.
class IniFile {
public:
    // Reads the file. A missing file is an empty one; false when it exists but cannot be read
    // (a folder, no permission), in which case save() refuses rather than lose its content.
    bool load(const QString& path);

    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Sets the key, appending the key to its section or the section to the file when missing.
    // A line break in the value would end the line early and forge keys, so it becomes a space.
    void setValue(const QString& section, const QString& key, const QString& value);

    // Writes through a temporary file beside the target and renames it over the target, so a
    // failed save leaves the old file whole. The file's permissions are kept.
    bool save();
    bool isModified() const { return modified_; }
    QString errorString() const { return error_; }

private:
    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\n", "\r\n" or empty for a last line without one
    };
    struct Found {
        qsizetype sectionLine = -1; // the "[...]" line, -1 when the section is missing
        qsizetype keyLine = -1;     // the key's line, -1 when missing
        qsizetype lastEntry = -1;   // the section's last non-blank line
    };

    Found find(const QString& section, const QString& key) const;
    static std::optional<QString> sectionName(const QByteArray& text);
    static std::optional<std::pair<QString, QString>> entry(const QByteArray& text);

    QString path_;
    QList<Line> lines_;
    QByteArray bom_;
    QByteArray lineEnd_ = "\n";
    bool readable_ = true;
    bool modified_ = false;
    QString error_;
};
