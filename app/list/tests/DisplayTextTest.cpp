// The column helpers: kinds by caption, shortened paths, display numbers and sizes.
#include "list/DisplayText.h"
#include "list/FieldTable.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The no-break space is the group separator FormatFileSize writes and ParseDisplayNumber accepts,
// beside a plain space.
const QChar nbsp(0x00A0);

TEST(TagFieldIndexTest, EveryCaptionGivesItsKindAndNothingElseMatches) {
    // Kinds run from 1 to 14 while TagFieldCaptions is indexed from 0, so the caption at kind - 1
    // must give back kind.
    for (int kind = 1; kind <= 14; ++kind)
        EXPECT_EQ(TagFieldIndex(TagFieldCaptions[kind - 1]), kind);
    // Captions compare exactly: case, blanks and look-alikes do not match.
    for (const char* other : {"interpret", "INTERPRET", "Interpret ", "", "Velkost", "Rok\n"})
        EXPECT_EQ(TagFieldIndex(QString::fromUtf8(other)), -1) << other;
}

TEST(ShortenPathTest, KeepsTheRootAndFirstFolderAndCutsAtWholeNames) {
    struct Case {
        int maxLen;
        QString path;
        QString expected;
    };
    const QString longName = QStringLiteral("Veľmi dlhý názov skladby, ktorý sa nezmestí.mp3");
    // A name too long even alone keeps only its start. For example, ".../" (4) plus 23 characters
    // plus "..." (3) makes exactly the 30 allowed; without the prefix, 27 characters plus "..."
    // also makes 30.
    const Case cases[] = {
        // Short enough: as it stands.
        {30, QStringLiteral("/home/hudba/01.mp3"), QStringLiteral("/home/hudba/01.mp3")},
        {30, QString(30, QLatin1Char('x')), QString(30, QLatin1Char('x'))},
        // The first folder, "...", and as many whole names from the end as fit.
        {30, QStringLiteral("/home/jana/Hudba/Rock/Album 2003/01 - Prvá.mp3"),
         QStringLiteral("/home/.../01 - Prvá.mp3")},
        {30, QStringLiteral("/home/jana/Documents/Moja hudba/Hudba/Album"),
         QStringLiteral("/home/.../Hudba/Album")},
        {30, QStringLiteral("/home/jana/Documents/Moja hudba/Hudba/Album/"),
         QStringLiteral("/home/.../Hudba/Album/")},
        {50, QStringLiteral("/a/") + QString(60, QLatin1Char('b')) + QStringLiteral("/c.mp3"),
         QStringLiteral("/a/.../c.mp3")},
        // The last name does not fit beside the first folder: it stands alone.
        {30, QStringLiteral("/mnt/hudba/01 - Pieseň o rieke.mp3"),
         QStringLiteral(".../01 - Pieseň o rieke.mp3")},
        {30, QLatin1Char('/') + QString(40, QLatin1Char('d')) + QStringLiteral("/a.mp3"),
         QStringLiteral(".../a.mp3")},
        // Nor alone: its beginning, and "...".
        {30, QStringLiteral("/mnt/hudba/") + longName,
         QStringLiteral(".../") + longName.left(23) + QStringLiteral("...")},
        {30, longName, longName.left(27) + QStringLiteral("...")},
    };
    for (const Case& c : cases) {
        const QString shortened = ShortenPath(c.maxLen, c.path);
        EXPECT_EQ(shortened, c.expected) << c.path.toStdString();
        // Every case, cut or not, must also stay within maxLen.
        EXPECT_LE(shortened.size(), c.maxLen) << c.path.toStdString();
    }
}

TEST(ParseDisplayNumberTest, ReadsGroupedDigitsAndRefusesTheRest) {
    struct Case {
        QString text;
        qint64 expected;
    };
    // Only blanks, plain or no-break, may group the digits. A point, comma, letter, slash or minus
    // makes the whole text give 0, and so does an empty text.
    const Case cases[] = {
        {QStringLiteral("1 234 567"), 1234567},
        {QStringLiteral("1") + nbsp + QStringLiteral("234") + nbsp + QStringLiteral("567"),
         1234567},
        {QStringLiteral("0"), 0},
        {QStringLiteral("12"), 12},
        {QString(), 0},
        {QStringLiteral("1.234.567"), 0},
        {QStringLiteral("1,234,567"), 0},
        {QStringLiteral("12a"), 0},
        {QStringLiteral("3/12"), 0},
        {QStringLiteral("-5"), 0},
        {QStringLiteral("9 876 543 210 123"), 9876543210123},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDisplayNumber(c.text), c.expected) << c.text.toStdString();
}

// These inputs throw EConvertError instead of giving 0: a lone decimal separator, only blanks, or
// a number past qint64. "99999999999999999999" has 20 digits, and qint64's maximum has 19.
TEST(ParseDisplayNumberTest, OneSeparatorOrOnlyBlanksRaiseAConversionError) {
    for (const char* text : {"1,5", "1.5", "1 234,5", "   ", ",", "99999999999999999999"})
        EXPECT_THROW(ParseDisplayNumber(QString::fromUtf8(text)), EConvertError) << text;
}

TEST(FormatFileSizeTest, GroupsWithNoBreakSpacesWhateverTheLocale) {
    // The default locale is kept so it can be restored at the end; otherwise the German default
    // would stay set for every later test in the same run.
    const QLocale previous;
    // A locale whose own separator is a point must not change the list's sizes.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        qint64 bytes;
        QString expected;
    };
    const Case cases[] = {
        {0, QStringLiteral("0")},
        {-5, QStringLiteral("0")},
        {999, QStringLiteral("999")},
        {1000, QStringLiteral("1") + nbsp + QStringLiteral("000")},
        {1234567,
         QStringLiteral("1") + nbsp + QStringLiteral("234") + nbsp + QStringLiteral("567")},
        {5000000000, QStringLiteral("5") + nbsp + QStringLiteral("000") + nbsp +
                         QStringLiteral("000") + nbsp + QStringLiteral("000")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFileSize(c.bytes), c.expected);
        // Each formatted size must read back as its byte count. -5 formats as "0", so it is
        // compared with the count clamped to 0.
        EXPECT_EQ(ParseDisplayNumber(FormatFileSize(c.bytes)), std::max<qint64>(c.bytes, 0));
    }
    QLocale::setDefault(previous);
}

} // namespace
