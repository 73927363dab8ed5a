#pragma once

#include <QString>

#include <array>
#include <stdexcept>

// The column kinds of the file list and the small helpers other windows share.

// A kind is the position (from 1) of its caption here; captions are compared exactly.
inline const std::array<QString, 14> TagFieldCaptions = {
    QStringLiteral("Názov skladby"),
    QStringLiteral("Interpret"),
    QStringLiteral("Album"),
    QStringLiteral("Komentár"),
    QStringLiteral("Rok"),
    QStringLiteral("Žáner"),
    QStringLiteral("Autor"),
    QStringLiteral("Pôvodný interpret"),
    QStringLiteral("Autorské práva"),
    QStringLiteral("URL"),
    QStringLiteral("Encoder"),
    QStringLiteral("Číslo stopy"),
    QStringLiteral("Veľkosť"),
    QStringLiteral("Názov súboru"),
};

// Default widths in pixels, by the same position.
inline constexpr std::array<int, 14> TagFieldWidths = {150, 100, 100, 150, 40, 50, 60,
                                                       100, 50,  100, 40,  40, 70, 300};

inline constexpr int kSizeKind = 13;

// The four cells of a line of the column table.
enum ColumnCell : unsigned { ccKind = 0, ccWidth = 1, ccAlign = 2, ccVisible = 3 };

// A text that does not read as an integer.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kind (1 to 14) of a column caption, -1 when it is none of the fourteen.
int TagFieldIndex(const QString& caption);

// A path shortened for display: its first three characters, "..", and its tail from the first
// "/" among its last maxLen - 2 characters (or its last maxLen - 1 characters when there is
// none there). The result can exceed maxLen by a few characters.
QString ShortenPath(int maxLen, const QString& path);

// The number shown in a size or track cell: digits count, blanks and no-break spaces are
// skipped. Two points or commas, or any other character, give 0; exactly one point or comma,
// or a text of blanks only, throws EConvertError (callers treat such cells as equal).
qint64 ParseDisplayNumber(const QString& text);

// A size in bytes with a no-break space between groups of three digits, whatever the locale,
// so that ParseDisplayNumber reads it back.
QString FormatFileSize(qint64 bytes);
