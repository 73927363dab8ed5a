#pragma once

#include <QString>

#include <stdexcept>

// How the list shows paths and numbers, and reads its numbers back.

// A text that does not read as an integer.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A path shortened for display to at most maxLen characters: its first folder ("/home"),
// "...", and as many whole names from its end as fit ("/home/.../Hudba/Album"). A last name
// too long for that stands alone after ".../", and one too long even alone is cut, "..." after it.
QString ShortenPath(int maxLen, const QString& path);

// The number shown in a size or track cell: digits count, blanks and no-break spaces are
// skipped. Two points or commas, or any other character, give 0; exactly one point or comma,
// or a text of blanks only, throws EConvertError (callers treat such cells as equal).
qint64 ParseDisplayNumber(const QString& text);

// A size in bytes with a no-break space between groups of three digits, whatever the locale,
// so that ParseDisplayNumber reads it back.
QString FormatFileSize(qint64 bytes);
