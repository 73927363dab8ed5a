#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A notice of changed files: two parallel texts of paths, one per line. Line i of the new
// names tells what happened to file i: nothing (fewer lines, or an empty line) means changed
// in place, "delete" (any case of A to Z) means deleted, any other text is its new path.
struct ChangeNotice {
    enum class Kind { Changed, Deleted, Moved };
    struct Entry {
        Kind kind;
        QString file;
        QString newName; // only for Moved
        // Whether the entry names its files by absolute paths; one that does not (the tail of a
        // name split at its line break) would name files of the working folder and is skipped.
        bool Usable() const;
    };

    // Splits at CR LF, a lone CR or a lone LF; a break at the end adds no empty line and an
    // empty text has no lines.
    static QStringList SplitLines(const QString& text);

    // One entry per line of files.
    static QList<Entry> Parse(const QString& files, const QString& newNames);
};
