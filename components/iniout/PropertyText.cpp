/*
 * Converts property values to and from the text spellings kept in settings files. Scalars go
 * through toInt and toBool, and enumerations and flag sets go through their QMetaEnum key names.
 * Colours go through a table of named colour numbers, and system entries are resolved against the
 * application palette. fromFont joins seven "|" fields and toFont reads them back with
 * TIniOut::ItemField, passing the colour separately through a reference. A reader answers nullopt,
 * or leaves its target untouched, where the text cannot be used, so the caller can keep the
 * property's current value.
 */
#include "iniout/PropertyText.h"

#include "iniout/TIniOut.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

#include <cmath>
#include <iterator>

namespace propertytext {

namespace {

// Sets the top byte to 0xFF and keeps the index in the low bits; colorFromNumber recognises that
// top byte and passes the low byte to roleOfSystemColor.
constexpr qint32 systemColor(int index) {
    return qint32(0xFF000000u | unsigned(index));
}

struct NamedColor {
    const char* name;
    qint32 number;
};

// The colour identifiers that settings files may hold: the sixteen basic colours, four extra
// ones and the system colours, each with its number.
constexpr NamedColor namedColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", systemColor(0)},
    {"clBackground", systemColor(1)},
    {"clActiveCaption", systemColor(2)},
    {"clInactiveCaption", systemColor(3)},
    {"clMenu", systemColor(4)},
    {"clWindow", systemColor(5)},
    {"clWindowFrame", systemColor(6)},
    {"clMenuText", systemColor(7)},
    {"clWindowText", systemColor(8)},
    {"clCaptionText", systemColor(9)},
    {"clActiveBorder", systemColor(10)},
    {"clInactiveBorder", systemColor(11)},
    {"clAppWorkSpace", systemColor(12)},
    {"clHighlight", systemColor(13)},
    {"clHighlightText", systemColor(14)},
    {"clBtnFace", systemColor(15)},
    {"clBtnShadow", systemColor(16)},
    {"clGrayText", systemColor(17)},
    {"clBtnText", systemColor(18)},
    {"clInactiveCaptionText", systemColor(19)},
    {"clBtnHighlight", systemColor(20)},
    {"cl3DDkShadow", systemColor(21)},
    {"cl3DLight", systemColor(22)},
    {"clInfoText", systemColor(23)},
    {"clInfoBk", systemColor(24)},
    {"clHotLight", systemColor(26)},
    {"clGradientActiveCaption", systemColor(27)},
    {"clGradientInactiveCaption", systemColor(28)},
    {"clMenuHighlight", systemColor(29)},
    {"clMenuBar", systemColor(30)},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

// The palette role standing in for each system colour index.
QPalette::ColorRole roleOfSystemColor(int index) {
    // Indices without a case here, including any outside the table, fall back to the Window role.
    switch (index) {
    case 2:
    case 13:
    case 26:
    case 27:
    case 29:
        return QPalette::Highlight;
    case 9:
    case 14:
        return QPalette::HighlightedText;
    case 5:
        return QPalette::Base;
    case 7:
    case 8:
        return QPalette::Text;
    case 16:
        return QPalette::Dark;
    case 18:
        return QPalette::ButtonText;
    case 20:
    case 22:
        return QPalette::Light;
    case 21:
        return QPalette::Shadow;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 6:
    case 17:
    case 19:
        return QPalette::Mid;
    default:
        return QPalette::Window;
    }
}

// Used by position: fromFont writes pitchNames[2] for a fixed-pitch font and pitchNames[0]
// otherwise, and toFont treats only index 2 as fixed.
constexpr const char* styleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr const char* pitchNames[] = {"fpDefault", "fpVariable", "fpFixed"};

} // namespace

// The same number as the table's clWindowText entry, made available to code outside this file.
const qint32 clWindowText = systemColor(8);

QString fromBool(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<bool> toBool(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    // Only the first character counts: "yes" and "True" read as true, and any other non-empty
    // text, such as "0" or "no", reads as false.
    return QStringLiteral("1TYty").contains(text.at(0));
}

std::optional<int> toInt(const QString& text) {
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits.remove(0, 1);
    }
    // The sign is taken before the hex prefix, so "-$10" yields -16 and "+0x1F" yields 31.
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    // Rejects text whose first remaining character is neither a letter nor a digit, such as "--5"
    // or "$-1", so a second sign never reaches toLongLong.
    if (digits.isEmpty() || !digits.at(0).isLetterOrNumber())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // "$FF000008" parses to 0xFF000008, which is above INT_MAX, yet this returns the int with
    // those 32 bits instead of failing; negative or decimal text goes to the range check below.
    if (base == 16 && !negative && value >= 0 && value <= 0xFFFFFFFFLL)
        return int(quint32(value)); // hexadecimal spells the 32 bits, as colours are written
    const qlonglong signedValue = negative ? -value : value;
    // Decimal "3000000000" fails here and gives nullopt.
    if (signedValue < INT_MIN || signedValue > INT_MAX)
        return std::nullopt;
    return int(signedValue);
}

QString fromEnum(const QMetaEnum& type, int value) {
    if (const char* key = type.valueToKey(value))
        return QString::fromLatin1(key);
    // A value with no key writes the first declared key, and a type with no keys writes an empty
    // string.
    return type.keyCount() > 0 ? QString::fromLatin1(type.key(0)) : QString();
}

std::optional<int> toEnum(const QMetaEnum& type, const QString& text) {
    // The first key that matches, ignoring case, wins.
    for (int i = 0; i < type.keyCount(); ++i) {
        if (text.compare(QLatin1String(type.key(i)), Qt::CaseInsensitive) == 0)
            return type.value(i);
    }
    return std::nullopt;
}

namespace {

// The members of a flag type: its one-bit values, in ascending order; of two names for one
// value the first declared is the member.
QList<int> setMembers(const QMetaEnum& type) {
    // Holds key indices rather than values, so callers can fetch both the name and the value. Zero
    // and multi-bit values are skipped: keys A=4, B=1, C=1 and AB=5 give the index of B and then
    // A.
    QList<int> members;
    quint32 seen = 0;
    for (int i = 0; i < type.keyCount(); ++i) {
        const quint32 bits = quint32(type.value(i));
        if (bits != 0 && (bits & (bits - 1)) == 0 && !(seen & bits)) {
            members.append(i);
            seen |= bits;
        }
    }
    std::stable_sort(members.begin(), members.end(),
                     [&](int a, int b) { return quint32(type.value(a)) < quint32(type.value(b)); });
    return members;
}

} // namespace

QString fromSet(const QMetaEnum& type, int value) {
    QStringList names;
    for (int i : setMembers(type)) {
        // Bits of value that have no one-bit key are not written: with members x=1 and y=4, value
        // 7 writes "[x,y]".
        if (value & type.value(i))
            names.append(QString::fromLatin1(type.key(i)));
    }
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

int toSet(const QMetaEnum& type, const QString& text) {
    int value = 0;
    for (int i : setMembers(type)) {
        // A plain substring search, so the brackets, commas, spaces and order in the text are
        // never checked.
        if (text.contains(QLatin1String(type.key(i)), Qt::CaseSensitive))
            value |= type.value(i);
    }
    return value;
}

QString fromStringList(const QStringList& lines) {
    // A line break inside a line would be a line of its own when read back.
    QStringList flat;
    // Each CRLF, CR or LF becomes a single "|", so {"a", "b\r\nc"} writes "a|b|c".
    for (QString line : lines) {
        line.replace(QLatin1String("\r\n"), QLatin1String("|"));
        line.replace(QLatin1Char('\r'), QLatin1Char('|'));
        line.replace(QLatin1Char('\n'), QLatin1Char('|'));
        flat.append(line);
    }
    return flat.join(QLatin1Char('|'));
}

QStringList toStringList(const QString& text) {
    // An empty text gives no lines, not one empty line.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('|'));
    // "a|b|" reads as {"a","b"}, while "|" reads as one empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast(); // a final "|" ends the last line, it starts none
    return lines;
}

std::optional<qint32> toColorNumber(const QString& text) {
    // Names are tried before numbers, so "clRed" and "$0000FF" both read as 255.
    for (const NamedColor& named : namedColors) {
        if (text.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.number;
    }
    return toInt(text);
}

QString fromColorNumber(qint32 color) {
    // The first entry with that number supplies the name; any other number is written in decimal,
    // e.g. 0x123456 as "1193046".
    for (const NamedColor& named : namedColors) {
        if (named.number == color)
            return QString::fromLatin1(named.name);
    }
    return QString::number(color);
}

QColor colorFromNumber(qint32 color) {
    const quint32 bits = quint32(color);
    // A top byte of 0xFF marks a system colour, and its low byte picks the palette role, so the
    // colour follows the current application palette.
    if ((bits & 0xFF000000u) == 0xFF000000u)
        return QGuiApplication::palette().color(roleOfSystemColor(int(bits & 0xFF)));
    // A number with any other high bits set yields an invalid QColor.
    if (bits & 0xFF000000u)
        return QColor(); // clNone, clDefault
    // The low byte is red: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

qint32 numberFromColor(const QColor& color) {
    // Converting with toRgb first lets HSV or CMYK colours pack the same way. Alpha is dropped,
    // and the top byte stays zero, so the result is never a system colour.
    const QColor rgb = color.toRgb();
    return qint32(quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16));
}

QString fromFont(const QFont& font, qint32 color, int dpi) {
    // The size the font was set in is taken as exact and the other is derived from it. At 96 dpi,
    // 10 pt writes height -13 and size 10, while 16 px writes height -16 and size 12.
    int pixels = font.pixelSize();
    int points =
        pixels > 0 ? int(std::lround(pixels * 72.0 / dpi)) : int(std::lround(font.pointSizeF()));
    if (pixels <= 0)
        pixels = int(std::lround(font.pointSizeF() * dpi / 72.0));

    QStringList styles;
    if (font.bold())
        styles.append(QLatin1String(styleNames[0]));
    if (font.italic())
        styles.append(QLatin1String(styleNames[1]));
    if (font.underline())
        styles.append(QLatin1String(styleNames[2]));
    if (font.strikeOut())
        styles.append(QLatin1String(styleNames[3]));

    // Qt knows no character sets; 1 is the original's "default character set".
    return QStringList{QStringLiteral("1"),
                       fromColorNumber(color),
                       QString::number(-pixels),
                       font.family(),
                       QLatin1String(pitchNames[font.fixedPitch() ? 2 : 0]),
                       QString::number(points),
                       QLatin1Char('[') + styles.join(QLatin1Char(',')) + QLatin1Char(']')}
        .join(QLatin1Char('|'));
}

void toFont(const QString& text, QFont& font, qint32& color, int dpi) {
    if (text.isEmpty())
        return; // the list's own font stays when no font was ever saved
    const auto field = [&](int index) { return TIniOut::ItemField(text, index, QLatin1Char('|')); };

    // Field 0, the character set, has no counterpart here.
    if (const auto number = toColorNumber(field(1)))
        color = *number;
    // Height is applied first and Size after it, so a non-zero Size wins: "-13" at 96 dpi sets
    // 9.75 pt, then Size 10 sets 10 pt. A zero or unreadable field changes nothing.
    if (const auto height = toInt(field(2)); height && *height != 0)
        font.setPointSizeF(std::abs(*height) * 72.0 / dpi);
    // The family is set even when the field is empty.
    font.setFamily(field(3));
    const QString pitch = field(4);
    // Only a recognised pitch name changes the font, and both fpDefault and fpVariable clear fixed
    // pitch.
    for (int i = 0; i < int(std::size(pitchNames)); ++i) {
        if (pitch.compare(QLatin1String(pitchNames[i]), Qt::CaseInsensitive) == 0)
            font.setFixedPitch(i == 2);
    }
    if (const auto size = toInt(field(5)); size && *size != 0)
        font.setPointSize(std::abs(*size));
    const QString style = field(6);
    // Each style name is searched for in the field with exact case, so an empty field clears all
    // four styles.
    font.setBold(style.contains(QLatin1String(styleNames[0])));
    font.setItalic(style.contains(QLatin1String(styleNames[1])));
    font.setUnderline(style.contains(QLatin1String(styleNames[2])));
    font.setStrikeOut(style.contains(QLatin1String(styleNames[3])));
}

} // namespace propertytext
