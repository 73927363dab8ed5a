#pragma once

#include <QString>

namespace pellory {

// True for the characters a file name may not hold here: the nine that Windows forbids
// (" * / : < > ? \ |) and the control characters U+0000 to U+001F, since a NUL would cut a
// Linux name short and the others have no business in a name.
bool isForbiddenChar(QChar c);

// Text with each forbidden character replaced by the whole of Replacement (which may be empty
// or longer than one character).
QString ReplaceForbiddenChars(const QString& Text, const QString& Replacement);

// A replacement may hold no forbidden character itself: "/" as the replacement would turn
// "..?x" into "../x".
bool isSafeReplacement(const QString& replacement);

} // namespace pellory
