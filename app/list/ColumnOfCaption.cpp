/*
 * Scans the columns left to right and returns the first exact caption match, or -1.
 */
#include "list/ColumnOfCaption.h"

#include "mainwindow/FileListModel.h"

int ColumnOfCaption(const FileListModel& model, const QString& caption) {
    for (int column = 0; column < model.columnTotal(); ++column) {
        if (model.column(column).caption == caption)
            return column;
    }
    return -1;
}
