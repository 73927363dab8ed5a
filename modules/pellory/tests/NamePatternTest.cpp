// Filling a name pattern, the texts that go into names, and the track formats.
#include "logic/NamePattern.h"
#include "logic/ForbiddenChars.h"
#include "logic/TagText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace pellory;

namespace {

// Wraps fillPattern with a lookup into a map. map::at throws std::out_of_range for a code the map
// lacks, so a pattern asking an unexpected field fails the test instead of filling in silently.
QString fill(const QString& pattern, const std::map<int, QString>& fields,
             const QString& replacement = QStringLiteral("_")) {
    return fillPattern(
        pattern, [&](int code) { return fields.at(code); }, replacement);
}

// One value per code; the cases show %1 to %7 take title, artist, album, genre, year, comment and
// track in that order.
const std::map<int, QString> kFields{
    {pcTitle, "Title"}, {pcArtist, "Artist"}, {pcAlbum, "Album"}, {pcGenre, "Genre"},
    {pcYear, "1999"},   {pcComment, "Note"},  {pcTrack, "07"},
};

} // namespace

// Only "%" followed by one digit from 1 to 7 is a code, and it takes just that digit. So "%12"
// gives the title then "2", and "%%1" copies the first "%". A "%" before any other character, or
// at the end, is copied as it is.
TEST(NamePattern, CodesTakeTheirFieldsAndEverythingElseIsCopied) {
    const struct {
        const char* pattern;
        const char* name;
    } cases[] = {
        {"%2 - %1", "Artist - Title"},
        {"%1 (live)", "Title (live)"},
        {"%7 - %2 - %1", "07 - Artist - Title"},
        {"%1%2%3%4%5%6%7", "TitleArtistAlbumGenre1999Note07"},
        {"plain text", "plain text"},
        {"", ""},
        {"%%1", "%Title"}, // the first "%" is no code, the second starts one
        {"%9 and %0", "%9 and %0"},
        {"%a%", "%a%"}, // a "%" before a letter, and one at the very end
        {"100%", "100%"},
        {"%1%", "Title%"},
        {"%12", "Title2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(QString::fromUtf8(c.pattern), kFields), QString::fromUtf8(c.name))
            << c.pattern;
}

// The getter throws for the track. The first pattern must succeed, so fillPattern asks only for
// the codes it meets. The second shows a getter's exception passes out of fillPattern unchanged.
TEST(NamePattern, OnlyTheFieldsAPatternUsesAreAsked) {
    const auto failingTrack = [](int code) -> QString {
        if (code == pcTrack)
            throw std::invalid_argument("no track");
        return QStringLiteral("x");
    };
    EXPECT_EQ(fillPattern(QStringLiteral("%1 - %2"), failingTrack, QStringLiteral("_")),
              QStringLiteral("x - x"));
    EXPECT_THROW(fillPattern(QStringLiteral("%7 %1"), failingTrack, QStringLiteral("_")),
                 std::invalid_argument);
}

// The field carries the forbidden character while the pattern itself holds a ":". The expected
// names show only the field's character is replaced, with the whole replacement or with nothing
// when it is empty, and the pattern's ":" stays.
TEST(NamePattern, EachForbiddenCharacterOfAFieldIsReplacedByTheWholeReplacement) {
    // The nine of Windows and the control characters; the pattern's own characters stay.
    const QString forbidden = QStringLiteral("\"*/:<>?\\|") + QChar(0) + QChar(1) + QChar(0x1F);
    for (const QChar c : forbidden) {
        const QString field = QStringLiteral("a") + c + QStringLiteral("b");
        // An empty QString, one character and two characters show the replacement is inserted
        // whole, whatever its length.
        for (const QString& replacement : {QString(), QStringLiteral("_"), QStringLiteral("--")}) {
            const std::map<int, QString> fields{{pcTitle, field}};
            EXPECT_EQ(fill(QStringLiteral("%1:"), fields, replacement),
                      QStringLiteral("a") + replacement + QStringLiteral("b:"))
                << int(c.unicode()) << " by '" << replacement.toStdString() << "'";
        }
    }
    // ReplaceForbiddenChars applies the same rule directly: each forbidden character becomes the
    // replacement, or disappears when the replacement is empty.
    EXPECT_EQ(ReplaceForbiddenChars(QStringLiteral("Rock/Pop: Live?"), QStringLiteral("_")),
              QStringLiteral("Rock_Pop_ Live_"));
    EXPECT_EQ(ReplaceForbiddenChars(QStringLiteral("Rock/Pop: Live?"), QString()),
              QStringLiteral("RockPop Live"));
    EXPECT_EQ(ReplaceForbiddenChars(QStringLiteral("a|b"), QStringLiteral("--")),
              QStringLiteral("a--b"));
    // Dots, apostrophes, brackets, "&", "~" and non-ASCII letters are allowed and pass through
    // untouched.
    EXPECT_EQ(ReplaceForbiddenChars(QStringLiteral("Čučoriedky. 'ok' (1) & ~"), QString()),
              QStringLiteral("Čučoriedky. 'ok' (1) & ~"));
}

// isUsablePattern refuses an empty pattern, any "/", including a leading one, and control
// characters such as NUL and tab.
TEST(NamePattern, APatternAndAReplacementMayNotLeadOutOfTheFolder) {
    EXPECT_TRUE(isUsablePattern(QStringLiteral("%2 - %1")));
    EXPECT_TRUE(isUsablePattern(QStringLiteral(".."))); // ".." plus ".mp3" is a plain name
    EXPECT_FALSE(isUsablePattern(QString()));
    EXPECT_FALSE(isUsablePattern(QStringLiteral("%2/%1")));
    EXPECT_FALSE(isUsablePattern(QStringLiteral("/tmp/%1")));
    EXPECT_FALSE(isUsablePattern(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_FALSE(isUsablePattern(QStringLiteral("a\tb")));

    // isSafeReplacement accepts the empty replacement, "_" and "..". It refuses any replacement
    // holding a slash, a backslash, another forbidden character or a control character, even when
    // other characters come with it, as in "_/".
    EXPECT_TRUE(isSafeReplacement(QString()));
    EXPECT_TRUE(isSafeReplacement(QStringLiteral("_")));
    EXPECT_TRUE(isSafeReplacement(QStringLiteral("..")));
    for (const QString& bad : {QStringLiteral("/"), QStringLiteral("_/"), QStringLiteral("?"),
                               QStringLiteral("\\"), QString(QChar(0)), QString(QChar(0x1B))})
        EXPECT_FALSE(isSafeReplacement(bad)) << bad.toStdString();
}

// formatTrack pads to two digits after the sign, so -3 gives "-03". It never truncates, so INT_MIN
// prints in full.
TEST(NamePattern, TracksHaveAtLeastTwoDigits) {
    EXPECT_EQ(formatTrack(0), QStringLiteral("00"));
    EXPECT_EQ(formatTrack(5), QStringLiteral("05"));
    EXPECT_EQ(formatTrack(12), QStringLiteral("12"));
    EXPECT_EQ(formatTrack(123), QStringLiteral("123"));
    EXPECT_EQ(formatTrack(255), QStringLiteral("255"));
    EXPECT_EQ(formatTrack(-3), QStringLiteral("-03"));
    EXPECT_EQ(formatTrack(INT_MIN), QStringLiteral("-2147483648"));

    // parseTrack trims blanks and accepts leading zeros. It throws std::invalid_argument for an
    // empty text, a "3/12" form, a non-digit, a decimal, or a number past the int range, since
    // 99999999999 is above 2147483647.
    EXPECT_EQ(parseTrack(QStringLiteral("3")), 3);
    EXPECT_EQ(parseTrack(QStringLiteral("012")), 12);
    EXPECT_EQ(parseTrack(QStringLiteral(" 7 ")), 7);
    for (const QString& bad : {QString(), QStringLiteral("3/12"), QStringLiteral("x"),
                               QStringLiteral("1.5"), QStringLiteral("99999999999")})
        EXPECT_THROW(parseTrack(bad), std::invalid_argument) << bad.toStdString();
}

TEST(TagText, ATextEndsAtItsFirstNulAndReadsAsCp1250) {
    // The field is value-initialised, so all bytes start at zero. The set lambda clears it, copies
    // the bytes and writes Len on its own, so a test can give a length that disagrees with the
    // bytes.
    ShortText<30> field{};
    const auto set = [&](std::string_view bytes, uint8_t length) {
        field = {};
        std::copy(bytes.begin(), bytes.end(), field.Chars);
        field.Len = length;
    };
    set(std::string_view("Artist\0\0\0", 9), 9);
    // NULs inside Len end the text, so the trailing padding does not show.
    EXPECT_EQ(tagText(field), QStringLiteral("Artist"));
    set(std::string_view("Art\0ist", 7), 7);
    EXPECT_EQ(tagText(field), QStringLiteral("Art"));
    set("\xE8\x9A", 2); // č š
    EXPECT_EQ(tagText(field), QStringLiteral("čš"));
    set(std::string(30, 'x'), 200); // a length past the room counts as the room
    EXPECT_EQ(tagText(field), QString(30, u'x'));
    // tagBytes caps the over-long length at the room in the same way.
    EXPECT_EQ(tagBytes(field).size(), 30u);

    // Given 40 bytes and a limit of 29, setTagBytes stores 29 bytes and sets Len to 29. The limit
    // wins over the size of the input.
    setTagBytes(field, std::string(40, 'y'), 29);
    EXPECT_EQ(field.Len, 29);
    EXPECT_EQ(tagBytes(field), std::string(29, 'y'));
}
