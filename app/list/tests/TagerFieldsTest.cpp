// The field conversions of the tag copy between ID3v1 and ID3v2, over tables of cases.
#include "list/TagerFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Reads a field back as its bytes: the count comes from Len, held to the array's N so a Len past
// the array never reads beyond it.
template <size_t N> std::string text(const ShortText<N>& field) {
    return std::string(reinterpret_cast<const char*>(field.Chars), std::min<size_t>(field.Len, N));
}

// Stores at most N bytes and records that count in Len, so a longer string is cut to what the
// field holds; the tests rely on this to fill fields with more than they fit.
template <size_t N> void put(ShortText<N>& field, const std::string& bytes) {
    field.Len = uint8_t(std::min(bytes.size(), N));
    std::copy_n(bytes.begin(), field.Len, field.Chars);
}

// Every field the copy knows; a test takes this set and removes one field to check that an
// unticked field is left as it was.
const TagerItems kAll{TagField::Title, TagField::Artist, TagField::Album,  TagField::Year,
                      TagField::Genre, TagField::Track,  TagField::Comment};

// A set with a single field, so a parameterised case checks that field alone and leaves the rest
// of the target unwritten.
TagerItems only(TagField item) {
    return {item};
}

// One conversion case: the track text and the byte Tag1TrackOf must give for it.
struct TrackCase {
    const char* text;
    uint8_t byte;
};

// Googletest finds this overload by argument lookup and uses it to name a case in its output,
// showing the text in quotes instead of raw bytes.
void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class TrackTextToByte : public ::testing::TestWithParam<TrackCase> {};

// The cases show that only whole decimal text from 0 to 255 survives; a slash form, a sign, a
// trailing space, a leading letter, an empty string, a value past 255 or one too long for any
// integer all give 0.
TEST_P(TrackTextToByte, KeepsOnlyWholeNumbersTheByteHolds) {
    EXPECT_EQ(Tag1TrackOf(GetParam().text), GetParam().byte) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackTextToByte,
    ::testing::Values(TrackCase{"7", 7}, TrackCase{"0", 0}, TrackCase{"255", 255},
                      // position/total, out of range, negative: the byte has no room for them
                      TrackCase{"3/12", 0}, TrackCase{"256", 0}, TrackCase{"300", 0},
                      TrackCase{"-1", 0}, TrackCase{"-256", 0}, TrackCase{"", 0},
                      TrackCase{"7 ", 0}, TrackCase{"x7", 0},
                      TrackCase{"99999999999999999999", 0}));

// Plain decimal with no padding, at both ends of the byte's range and in between.
TEST(TrackByteToText, IsDecimal) {
    EXPECT_EQ(Tag2TrackOf(0), "0");
    EXPECT_EQ(Tag2TrackOf(7), "7");
    EXPECT_EQ(Tag2TrackOf(255), "255");
}

// Both directions of the genre table: 17 is "Rock" either way and the name lookup ignores letter
// case, while an unknown or empty name gives 12.
TEST(GenreConversion, NamesAndNumbersRoundTripAndUnknownNamesGiveOther) {
    EXPECT_EQ(Tag2GenreOf(17), "Rock");
    EXPECT_EQ(Tag1GenreOf("Rock"), 17);
    EXPECT_EQ(Tag1GenreOf("rock"), 17); // the table folds a to z
    EXPECT_EQ(Tag1GenreOf("Neznamy zaner"), 12);
    EXPECT_EQ(Tag1GenreOf(""), 12);
    // A number past the table shows the default genre's name.
    EXPECT_EQ(Tag2GenreOf(200), Tag2GenreOf(12));
}

struct TruncationCase {
    TagField item;
    size_t room;
};

// The field is printed as its enum number, since the case carries no name for it.
void PrintTo(const TruncationCase& c, std::ostream* os) {
    *os << "item " << int(c.item) << " room " << c.room;
}

class CopyIntoTag1 : public ::testing::TestWithParam<TruncationCase> {};

// Each text is cut to the room ID3v1 has for it; the comment stops before the track byte.
TEST_P(CopyIntoTag1, CutsTextsToTheirRoom) {
    // Every text field gets 40 bytes, more than any ID3v1 field holds, so each result must be
    // exactly room bytes; the track byte is preset to 9 so a comment that ran one byte too far
    // would change it.
    const auto [item, room] = GetParam();
    TTag2Rec from{};
    const std::string longText(40, 'x');
    for (TTag2Text* field : {&from.Title, &from.Artist, &from.Album, &from.Year, &from.Comment})
        put(*field, longText);
    TTag1Rec to{};
    to.Track = 9;
    CopyFields2To1(from, to, only(item));
    // Indexing by the item's distance from Title needs Title, Artist and Album to be consecutive
    // in TagField, in that order.
    const ShortText<30>* fields[] = {&to.Title, &to.Artist, &to.Album};
    switch (item) {
    case TagField::Title:
    case TagField::Artist:
    case TagField::Album:
        EXPECT_EQ(text(*fields[int(item) - int(TagField::Title)]), std::string(room, 'x'));
        break;
    case TagField::Year:
        EXPECT_EQ(text(to.Year), std::string(room, 'x'));
        break;
    case TagField::Comment:
        EXPECT_EQ(text(to.Comment), std::string(room, 'x'));
        EXPECT_EQ(to.Track, 9) << "the comment ran onto the track byte";
        break;
    default:
        FAIL();
    }
}

// Title, artist and album hold 30 bytes, the year 4, and the comment 29, one short of 30 because
// the track byte follows it.
INSTANTIATE_TEST_SUITE_P(Limits, CopyIntoTag1,
                         ::testing::Values(TruncationCase{TagField::Title, 30},
                                           TruncationCase{TagField::Artist, 30},
                                           TruncationCase{TagField::Album, 30},
                                           TruncationCase{TagField::Year, 4},
                                           TruncationCase{TagField::Comment, 29}));

// "Nova" fits and stays whole; Artist is unticked, so "Stary" stays; "3/12" is not a whole number
// and gives track 0, and the unknown genre name gives 12, replacing the preset 5 and 17.
TEST(CopyIntoTag1, ShorterTextsStayWholeAndUntickedFieldsKeepTheTarget) {
    const TTag2Rec from = [] {
        TTag2Rec tag{};
        put(tag.Title, "Nova");
        put(tag.Artist, "Interpret");
        put(tag.Track, "3/12");
        put(tag.Genre, "Neznamy");
        return tag;
    }();
    TTag1Rec to{};
    put(to.Artist, "Stary");
    to.Track = 5;
    to.Genre = 17;
    TagerItems items = kAll;
    items.removeAll(TagField::Artist);
    CopyFields2To1(from, to, items);
    EXPECT_EQ(text(to.Title), "Nova");
    EXPECT_EQ(text(to.Artist), "Stary");
    EXPECT_EQ(to.Track, 0);
    EXPECT_EQ(to.Genre, 12);
}

// The reverse copy: texts are copied whole (30 and 29 bytes arrive unchanged), the track byte 7
// becomes "7" and genre 17 becomes "Rock". Album is unticked and keeps "stare". The five fields
// ID3v1 has no place for are filled beforehand, so a Len of 0 afterwards shows the copy empties
// them.
TEST(CopyIntoTag2, CopiesWholeTextsConvertsNumbersAndEmptiesTheFieldsTag1Lacks) {
    TTag1Rec from{};
    put(from.Title, std::string(30, 'T'));
    put(from.Artist, "Interpret");
    put(from.Album, "Album");
    put(from.Year, "2001");
    put(from.Comment, std::string(29, 'c'));
    from.Track = 7;
    from.Genre = 17;
    TTag2Rec to{};
    for (TTag2Text* field :
         {&to.Encoder, &to.Url, &to.Copyright, &to.OrigArtist, &to.Composer, &to.Album})
        put(*field, "stare");
    TagerItems items = kAll;
    items.removeAll(TagField::Album);
    CopyFields1To2(from, to, items);
    EXPECT_EQ(text(to.Title), std::string(30, 'T'));
    EXPECT_EQ(text(to.Artist), "Interpret");
    EXPECT_EQ(text(to.Album), "stare");
    EXPECT_EQ(text(to.Year), "2001");
    EXPECT_EQ(text(to.Comment), std::string(29, 'c'));
    EXPECT_EQ(text(to.Track), "7");
    EXPECT_EQ(text(to.Genre), "Rock");
    for (const TTag2Text* field :
         {&to.Encoder, &to.Url, &to.Copyright, &to.OrigArtist, &to.Composer})
        EXPECT_EQ(field->Len, 0);
}

} // namespace
