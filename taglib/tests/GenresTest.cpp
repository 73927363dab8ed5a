#include "Genres.h"

#include <gtest/gtest.h>

using namespace ormlet;

TEST(Genres, TableKeepsTheProgramsSpellings) {
    EXPECT_EQ(genreName(0), "Blues");
    EXPECT_EQ(genreName(12), "In\xFD");
    EXPECT_EQ(genreName(17), "Rock");
    EXPECT_EQ(genreName(67), "Psychadelic");
    EXPECT_EQ(genreName(79), "Hard Rock");
    EXPECT_EQ(genreName(80), "Folk");
    EXPECT_EQ(genreName(85), "Bebob");
    EXPECT_EQ(genreName(92), "Progessive Rock");
    EXPECT_EQ(genreName(123), "A capella");
    EXPECT_EQ(genreName(125), "Dance Hall");
    EXPECT_EQ(genreName(126), "In\xFD");
    EXPECT_EQ(genreName(255), "In\xFD");
}

TEST(Genres, EveryNumberRoundTrips) {
    for (int number = 0; number < kGenreCount; ++number)
        EXPECT_EQ(findGenre(genreName(uint8_t(number))), number) << number;
}

// The names that must not match lie next to an entry other than the default (12), so that a
// fold that takes too much shows as a wrong number instead of passing for "no match".
TEST(Genres, FindFoldsOnlyTheLettersAToZ) {
    struct Case {
        std::string name;
        int number;
    } cases[] = {
        {"rock", 17},
        {"ROCK", 17},
        {"Rock", 17},
        {"hIP-hOP", 7},
        {"jAZZ+fUNK", 29},
        {"r&b", 14},
        {"Progessive Rock", 92},
        {"Progressive Rock", 12}, // the published spelling is not in the table
        {"", 12},
        {"Rock ", 12},
        {"Roc", 12},
        // Folding by clearing bit 5 would take "&" (0x26) for 0x06 and "-" for 0x0D.
        {"R\x06"
         "B",
         12},
        {"Hip\x0DHop", 12},
        // An accented letter is neither folded nor stripped: "Róck" is not "Rock".
        {"R\xF3"
         "ck",
         12},
        {"R\xD3"
         "CK",
         12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findGenre(c.name), c.number) << c.name;
}
