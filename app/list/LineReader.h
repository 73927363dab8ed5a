#pragma once

#include "list/LineCells.h"

#include "FileId.h"
#include "Records.h"

#include <QList>
#include <QString>

#include <optional>

class FileListModel;

// Turns a file into the cells of its list line: reads the file's size and both tags into the
// two records it is given and gives each column of the list the cell of its field.
class LineReader {
public:
    // What a file gives its line: the cells in column order (without the file index), its
    // picture, the tag state (0 no tag, 1 ID3v1, 2 ID3v2, 3 both), and the file its path led to.
    struct Line {
        LineCells cells;
        int tagState = 0;
        sys::FileId file;
    };

    // What a stat of the file has given already: its size (< 0: no stat taken) and its id.
    struct Known {
        qint64 size = -1;
        sys::FileId file;
    };

    LineReader(TTag1Rec& tag1, TTag2Rec& tag2) : tag1_(tag1), tag2_(tag2) {}

    // Takes the kinds of the list's columns; called whenever the columns are rebuilt, since a
    // bulk load would otherwise compare every caption with the fourteen for each line.
    void setColumns(const FileListModel& list);

    // The line of a file; nothing when the file gets none (it is missing, no regular file, or
    // a tag read cannot open it). A known size is one a bulk load has just measured, which
    // spares a stat. secondTagShown: a file with both tags shows its ID3v2 tag.
    std::optional<Line> read(const QString& path, const Known& known, bool secondTagShown);

private:
    TTag1Rec& tag1_;
    TTag2Rec& tag2_;
    QList<int> kinds_; // the kind of each column that gets a cell, in column order
    bool firstColumnKinded_ = false;
    LineCells::Builder builder_; // its buffers serve every line of a load
};
