#pragma once

#include <QColor>
#include <QFont>
#include <QMetaEnum>
#include <QString>
#include <QStringList>

#include <optional>

// The texts in which property values cross the settings file, kept in the spelling of the
// forms' original class library so that existing settings files read the same. Every reader
// answers nullopt where the property must keep its value.
namespace propertytext {

// Booleans: "1" and "0"; read as true when the text begins with 1, T, Y, t or y.
QString fromBool(bool value);
std::optional<bool> toBool(const QString& text);

// Integers: decimal, with an optional sign; "$" or "0x" introduces hexadecimal digits.
std::optional<int> toInt(const QString& text);

// Enumerations by value name (read ignoring letter case); a value without a name writes the
// name of the first value.
QString fromEnum(const QMetaEnum& type, int value);
std::optional<int> toEnum(const QMetaEnum& type, const QString& text);

// Sets: "[a,b]" with the members in ascending value order. Reading sets every member whose
// name occurs in the text (exact case) and clears the others.
QString fromSet(const QMetaEnum& type, int value);
int toSet(const QMetaEnum& type, const QString& text);

// String lists: lines joined by "|"; a final empty line is lost on the way back.
QString fromStringList(const QStringList& lines);
QStringList toStringList(const QString& text);

// Colours as the original's 32-bit colour numbers: 0x00BBGGRR, or 0xFF000000 plus a system
// colour index. Identifiers such as "clRed" and "clWindowText" are read ignoring case.
std::optional<qint32> toColorNumber(const QString& text);
QString fromColorNumber(qint32 color);
// System colours take the application palette's colour of the matching role.
QColor colorFromNumber(qint32 color);
// A colour equal to one of the named colours gets that colour's number; no system colour is
// guessed here (many roles share one colour).
qint32 numberFromColor(const QColor& color);
extern const qint32 clWindowText;

// A font as "Charset|Color|Height|Name|Pitch|Size|Style", e.g.
// "1|clWindowText|-13|DejaVu Sans|fpDefault|10|[fsBold]". Color is a colour number; dpi turns
// Height (pixels, negative for the character height) into points and back.
QString fromFont(const QFont& font, qint32 color, int dpi);
// Applies a font text field by field; an empty field leaves an integer or enumeration field
// as it is and clears the style. An empty text leaves the font and colour as they are.
void toFont(const QString& text, QFont& font, qint32& color, int dpi);

} // namespace propertytext
