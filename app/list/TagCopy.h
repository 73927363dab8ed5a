#pragma once

#include "list/TagTransfer.h"

#include <QList>
#include <QString>

#include <functional>

class ListSession;

// The tag copy, move and delete over the files of list lines, without its dialog. The tag
// panel's page and the ticked items are taken when the job starts: from page 0 the ID3v1 tag is
// copied into the ID3v2 tag (a move then deletes the ID3v1 tag), from page 1 the other way; a
// delete removes the page's version. Each file's line is read again after its turn, also when
// it was passed over. The lines are walked as every job over list lines is
// (SelectedLinesWalk); the dialog shows the file and the progress, cancels, and tells of a file
// that could not be written.
class TagCopy {
public:
    enum class Operation { Copy = 1, Move = 2, Delete = 3 };

    struct Dialog {
        std::function<void(const QString& path)> show;
        std::function<bool()> cancelled;
        // The file could not be written, or a failure was raised while it was worked on: the
        // dialog tells so, and why where that is known (WriteFailureReason).
        std::function<void(const QString& path, const QString& reason)> failed;
        std::function<void(int percent)> progress;
    };

    TagCopy(ListSession& list, Operation operation, int page, TagerItems items,
            const TagLibraryCalls& calls = TagLibraryCalls::library())
        : list_(list), operation_(operation), page_(page == 1 ? 1 : 0), items_(std::move(items)),
          calls_(calls) {}

    void run(const QList<int>& lines, const Dialog& dialog);

private:
    // One file; tells the dialog of a failed write.
    void runOn(const QString& path, const Dialog& dialog);

    ListSession& list_;
    const Operation operation_;
    const int page_;
    const TagerItems items_;
    const TagLibraryCalls calls_;
    TagWorkRecords work_;
};
