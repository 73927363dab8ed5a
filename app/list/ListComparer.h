#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FileListModel;

// The order of the file list when a column header is clicked: the cells of the sort column
// as CP1250 bytes with a to z folded to A to Z (equal cells ordered by the first column), or
// as numbers in the "Veľkosť" and "Číslo stopy" columns, where a cell that does not read as a
// number equals every other. The keys of every line are taken (and folded) once, before the
// sort.
class ListComparer {
public:
    ListComparer(const FileListModel& model, int sortColumn);

    // Negative, zero or positive as line1 comes before, with or after line2.
    int compare(int line1, int line2) const;

    // Byte by byte; a to z count as A to Z; the shorter of two texts, one beginning the other,
    // comes first.
    static int CompareText(const QByteArray& text1, const QByteArray& text2);

private:
    // A to z made A to Z; two folded texts then compare byte by byte.
    static void fold(char* text, size_t length);
    static int compareFolded(std::string_view text1, std::string_view text2);
    std::string_view key(int line) const;

    enum class Mode { Text, Numeric, Equal };
    Mode mode_ = Mode::Equal;
    // Line i's key is keys_[keyEnds_[i - 1], keyEnds_[i]).
    std::string keys_;
    std::vector<size_t> keyEnds_;
    std::vector<std::optional<qint64>> numbers_;
};
