#pragma once

#include "list/FieldTable.h"

#include "Records.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class ListSession;

// What a save writes: the tag panel's page (0 ID3v1, 1 ID3v2) and its ticked fields with their
// values, in the panel's order, as they were when the save began: the panel may show its file
// as stored again before the job is over (a re-read line, a click in the list).
struct TagChanges {
    int page = 0;
    QList<std::pair<TagField, QString>> fields;
};

// The save of the tag panel's changes to the files of list lines, without its dialog. For each
// file the tag of the page's version is read, the changed fields are put in (into a new tag
// when the file has none and new tags are wanted) and the tag is written; then the file's line
// is read again as the save's rule says. The lines are walked as every job over list lines is
// (SelectedLinesWalk). The dialog shows the file and the progress, cancels, and asks whether
// to go on after a file that could not be written.
class TagSave {
public:
    struct Dialog {
        std::function<void(const QString& path)> show;
        std::function<bool()> cancelled;
        // The file could not be written, or a failure was raised while it was worked on: the
        // dialog tells why, where that is known (WriteFailureReason), and asks whether to go
        // on; a No makes cancelled() true.
        std::function<void(const QString& path, const QString& reason)> failed;
        std::function<void(int percent)> progress;
    };

    TagSave(ListSession& list, TagChanges changes) : list_(list), changes_(std::move(changes)) {}

    // Saves to the files of the lines. alone: the job over the panel's line alone, whose lines
    // are read again by another rule than those of a job over the selected lines. newTags: a
    // file without the tag gets one. True when at least one write was tried, whatever its
    // outcome.
    bool run(const QList<int>& lines, bool alone, bool newTags, const Dialog& dialog);

private:
    template <class Record> using TagReader = TTagStatus (*)(const char*, Record**);
    // One file: true when its tag was written without failure. A damaged tag, or one of
    // another version, is not written over, and a file that cannot be opened is not written:
    // both are failed writes.
    template <class Record>
    bool updateTag(const QString& path, Record& record, TagReader<Record> read,
                   TagReader<Record> write, void (*clear)(Record&),
                   void (*put)(Record&, TagField, const QString&));
    bool updateFile(const QString& path);

    ListSession& list_;
    const TagChanges changes_;
    const Dialog* dialog_ = nullptr;
    bool newTags_ = true;
    bool written_ = false;
    // The work records, read, changed and written for one file after the other.
    TTag1Rec tag1_{};
    TTag2Rec tag2_{};
};
