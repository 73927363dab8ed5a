#include "Genres.h"

#include <gtest/gtest.h>

using namespace ormlet;

TEST(Genres, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(findGenre("rock"), 17);
    EXPECT_EQ(findGenre("ROCK"), 17);
    EXPECT_EQ(findGenre("Rock"), 17);
}
