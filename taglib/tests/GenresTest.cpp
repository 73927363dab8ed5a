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

TEST(Genres, FindFoldsOnlyTheLettersAToZ) {
    struct Case {
        std::string name;
        int number;
    } cases[] = {
        {"rock", 17},
        {"ROCK", 17},
        {"Rock", 17},
        {"hIP-hOP", 7},
        {"Progessive Rock", 92},
        {"Progressive Rock", 12}, // the published spelling is not in the table
        {"", 12},
        {"In\xFD", 12},
        {"IN\xFD", 12},
        {"Rock ", 12},
        {"Roc", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findGenre(c.name), c.number) << c.name;
    // An accented capital is not folded: "INÝ" does not match "Iný" (and gives 12 by default).
    EXPECT_EQ(findGenre("IN\xDD"), 12);
}
