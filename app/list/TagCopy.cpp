/*
 * Applies the tag copy, move or delete to each line through the walk, re-reading the line
 * afterwards so its cells match the file.
 */
#include "list/TagCopy.h"

#include "list/ListSession.h"
#include "list/SelectedLinesWalk.h"
#include "list/WriteFailureReason.h"

void TagCopy::run(const QList<int>& lines, const Dialog& dialog) {
    SelectedLinesWalk::Steps steps;
    steps.show = dialog.show;
    steps.cancelled = dialog.cancelled;
    steps.progress = dialog.progress;
    steps.work = [this, &dialog](int line, const QString& path) {
        runOn(path, dialog);
        // The re-read runs even after a failure, since runOn reports and swallows every exception.
        list_.rereadLine(line);
    };
    SelectedLinesWalk::Run(list_.model(), lines, steps);
}

void TagCopy::runOn(const QString& path, const Dialog& dialog) {
    try {
        if (operation_ == Operation::Delete) {
            DelTag(path, page_ + 1, calls_);
            return;
        }
        const bool move = operation_ == Operation::Move;
        const Transfer result = page_ == 0 ? Copy1To2(path, items_, move, work_, calls_)
                                           : Copy2To1(path, items_, move, work_, calls_);
        // The page's tag is copied into the other version.
        const int written = page_ == 0 ? 2 : 1;
        // Only a write failure is reported; the other transfer results pass silently.
        if (result.result == TransferResult::WriteFailed)
            dialog.failed(path, WriteFailureReason(path, written, result.status));
    } catch (...) {
        // Any exception reports the file with an empty reason.
        dialog.failed(path, {});
    }
}
