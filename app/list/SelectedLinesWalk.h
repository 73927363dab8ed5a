#pragma once

#include <QList>
#include <QString>

#include <functional>

class FileListModel;

// The walk of a job over list lines, one file after the other: the tag save, the tag copy, move
// and delete, and every later job over the selected files. One set of rules for all of them:
//
// - The lines are taken when the job starts (LinesOf): every selected line, or the line whose
//   file the tag panel shows. The walk follows each one through removals and re-sorting; a line
//   whose file left the list before its turn is passed over.
// - Before each file the job shows it (show); between two files pending messages are
//   processed, with the next file already shown, and a cancel seen there stops the walk before
//   that file. The file in hand is always finished.
// - The job's work may re-read its line, which removes the line when the file has vanished;
//   the walk goes on with the next line it took.
// - The progress is the share of the lines taken that are done, from 1 to 100, counted on the
//   number taken at the start: lines that leave the list never make it divide by zero.
class SelectedLinesWalk {
public:
    struct Steps {
        std::function<void(const QString& path)> show;
        std::function<bool()> cancelled;
        std::function<void(int line, const QString& path)> work;
        std::function<void(int percent)> progress;
    };

    // The lines of a job: every selected line (sorted from the top) when allSelected is set and
    // the selection is not exactly one line; otherwise the tag panel's line alone, none when
    // panelLine is -1.
    static QList<int> LinesOf(bool allSelected, const QList<int>& selected, int panelLine);

    // Walks the lines of the list; returns the number of files worked on.
    static int Run(const FileListModel& list, const QList<int>& lines, const Steps& steps);
};
