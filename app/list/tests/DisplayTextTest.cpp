// The column helpers: kinds by caption, shortened paths, display numbers and sizes.
#include "list/DisplayText.h"
#include "list/FieldTable.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QChar nbsp(0x00A0);

TEST(TagFieldIndexTest, EveryCaptionGivesItsKindAndNothingElseMatches) {
    for (int kind = 1; kind <= 14; ++kind)
        EXPECT_EQ(TagFieldIndex(TagFieldCaptions[kind - 1]), kind);
    // Captions compare exactly: case, blanks and look-alikes do not match.
    for (const char* other : {"interpret", "INTERPRET", "Interpret ", "", "Velkost", "Rok\n"})
        EXPECT_EQ(TagFieldIndex(QString::fromUtf8(other)), -1) << other;
}

TEST(ShortenPathTest, Cases) {
    struct Case {
        int maxLen;
        QString path;
        QString expected;
    };
    const QString noSlash = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJK");
    ASSERT_EQ(noSlash.size(), 47);
    const Case cases[] = {
        // 46 characters: the tail starts at the first "/" among the last 28.
        {30, QStringLiteral("/mnt/Hudba/Rock/Album 2003/01 - Prvá skladba.mp3").mid(1),
         QStringLiteral("mnt../01 - Prvá skladba.mp3")},
        {30, QStringLiteral("/home/hudba/01.mp3"), QStringLiteral("/home/hudba/01.mp3")},
        {30, QString(30, QLatin1Char('x')), QString(30, QLatin1Char('x'))},
        // No "/" in the tail: the first three, "..", the last 29 (34 characters).
        {30, noSlash, noSlash.left(3) + QStringLiteral("..") + noSlash.right(29)},
        {50, QStringLiteral("/a/") + QString(60, QLatin1Char('b')) + QStringLiteral("/c.mp3"),
         QStringLiteral("/a/../c.mp3")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortenPath(c.maxLen, c.path), c.expected) << c.path.toStdString();
    }
    EXPECT_EQ(ShortenPath(30, noSlash).size(), 34);
    EXPECT_EQ(
        ShortenPath(30, QStringLiteral("/mnt/Hudba/Rock/Album 2003/01 - Prvá skladba.mp3").mid(1))
            .size(),
        27);
}

TEST(ParseDisplayNumberTest, ReadsGroupedDigitsAndRefusesTheRest) {
    struct Case {
        QString text;
        qint64 expected;
    };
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

TEST(ParseDisplayNumberTest, OneSeparatorOrOnlyBlanksRaiseAConversionError) {
    for (const char* text : {"1,5", "1.5", "1 234,5", "   ", ",", "99999999999999999999"})
        EXPECT_THROW(ParseDisplayNumber(QString::fromUtf8(text)), EConvertError) << text;
}

TEST(FormatFileSizeTest, GroupsWithNoBreakSpacesWhateverTheLocale) {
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
        EXPECT_EQ(ParseDisplayNumber(FormatFileSize(c.bytes)), std::max<qint64>(c.bytes, 0));
    }
    QLocale::setDefault(previous);
}

} // namespace
