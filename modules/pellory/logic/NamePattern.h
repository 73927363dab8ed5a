#pragma once

#include <QString>

#include <functional>

namespace pellory {

// The fields a name pattern's codes "%1" to "%7" take.
enum PatternCode { pcTitle = 1, pcArtist, pcAlbum, pcGenre, pcYear, pcComment, pcTrack };

// The text of a field by its code; asked only for codes the pattern uses, so a field that
// cannot be had (a track that is no number) fails only a pattern that uses it.
using PatternField = std::function<QString(int code)>;

// Fills a name pattern, read from its first character to its last: "%" and a digit from 1 to
// 7 is replaced by that field's text, passed through ReplaceForbiddenChars with replacement;
// every other character of the pattern is copied as it is, a "%" before anything else or at
// the very end included.
QString fillPattern(const QString& pattern, const PatternField& field, const QString& replacement);

// A pattern that keeps a renamed file in its folder: not empty, no "/" and no control
// character.
bool isUsablePattern(const QString& pattern);

// The track with at least two digits: 0 gives "00", 5 "05", 123 "123", -3 "-03".
QString formatTrack(int number);

// An ID3v2 track text as a whole number; throws std::invalid_argument for any other text,
// the empty text and a track with its total ("3/12") included.
int parseTrack(const QString& text);

} // namespace pellory
