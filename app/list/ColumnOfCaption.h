#pragma once

class FileListModel;
class QString;

// The first column of the list, from the left, whose caption is this one (exactly, with case);
// -1 when no column has it.
int ColumnOfCaption(const FileListModel& model, const QString& caption);
