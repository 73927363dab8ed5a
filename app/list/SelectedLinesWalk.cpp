/*
 * Picks the lines a job covers and walks them, holding each as a persistent index so the job's
 * removals and re-sorts do not send later steps to the wrong file.
 */
#include "list/SelectedLinesWalk.h"

#include "list/FileListModel.h"

#include "ProcessMessages.h"

#include <QPersistentModelIndex>

#include <algorithm>

QList<int> SelectedLinesWalk::LinesOf(bool allSelected, const QList<int>& selected, int panelLine) {
    // One selected line falls back to the panel line: selected [4] with panelLine 7 gives [7],
    // selected [2, 5] gives [2, 5], and an empty selection gives none.
    if (allSelected && selected.size() != 1)
        return selected;
    return panelLine >= 0 ? QList<int>{panelLine} : QList<int>{};
}

int SelectedLinesWalk::Run(const FileListModel& list, const QList<int>& lines, const Steps& steps) {
    // Persistent indexes follow their lines through removals and sorting.
    QList<QPersistentModelIndex> marks;
    for (const int line : lines) {
        // Out-of-range lines are dropped here, so total counts only the lines actually marked.
        if (line >= 0 && line < list.lineCount())
            marks.append(QPersistentModelIndex(list.index(line, 0)));
    }
    const qint64 total = marks.size();
    qint64 passed = 0;
    int worked = 0;
    for (const QPersistentModelIndex& mark : std::as_const(marks)) {
        if (mark.isValid()) {
            steps.show(list.fileNameOf(mark.row()));
            if (passed > 0)
                platform::processMessages();
            if (steps.cancelled())
                break;
        }
        // The line may have gone, or moved, while messages were processed.
        if (mark.isValid()) {
            steps.work(mark.row(), list.fileNameOf(mark.row()));
            ++worked;
        }
        ++passed;
        // The loop only runs when total is at least 1; with 3 marks the progress goes 33, 66, 100.
        steps.progress(int(std::min<qint64>(100, passed * 100 / total)));
    }
    return worked;
}
