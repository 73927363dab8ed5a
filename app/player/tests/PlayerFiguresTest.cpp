/*
 * Table tests for the pure conversions in playerfigures: the display's time digits, the 32-bit
 * volume word, progress percentages and seek positions for both engines, and the pictures for each
 * state. The cases pin the edges: zero or negative lengths, values outside the bar's range, and
 * INT_MAX or INT_MIN inputs, which must neither overflow nor leave 0..100.
 */
#include "player/PlayerFigures.h"
#include "player/PlayerState.h"

#include <gtest/gtest.h>

#include <climits>

using namespace playerfigures;

TEST(PlayerFigures, TimeDigits) {
    // Five characters: one hour digit, two minute digits and two second digits. 3725 s is 1 h 2
    // min 5 s, shown as "10205".
    const std::pair<int, const char*> cases[] = {
        {3725, "10205"},  // 1:02:05
        {36000, "10000"}, // ten hours show the first digit of the hours
        {-1, "000-0"},    // no length yet: "-01" cut to two places
        {0, "00000"},     {59, "00059"},      {3599, "05959"},
        {-3725, "--0-0"}, {INT_MAX, "51407"}, {INT_MIN, "--1-0"},
    };
    for (const auto& [seconds, digits] : cases)
        EXPECT_EQ(timeDigits(seconds), QString::fromLatin1(digits)) << seconds;
}

TEST(PlayerFigures, VolumeWordBothChannelsUnsigned) {
    // Each 16-bit half holds 65535 minus the position kept within 0..65535. So 0 gives 0xFFFF in
    // both halves, and 65535 gives 0.
    const std::pair<int, uint32_t> cases[] = {
        {0, 0xFFFFFFFFu},         // the top of the bar
        {30000, 35535u * 65537u}, // the default, beyond a signed 32-bit number
        {32767, 32768u * 65537u},
        {65535, 0u},
        {-5, 0xFFFFFFFFu}, // outside the bar's range: kept within it
        {70000, 0u},
    };
    for (const auto& [position, word] : cases) {
        EXPECT_EQ(volumeWord(position), word) << position;
        EXPECT_EQ(volumeWord(position) & 0xFFFF, volumeWord(position) >> 16);
    }
}

TEST(PlayerFigures, ProgressNeverDividesByZeroAndStaysInRange) {
    // The position is divided by a hundredth of the length: 2990 / 100 = 29, and 1450 / 29 = 50.
    // Under 100 ms that hundredth is 0, so the result is 0.
    EXPECT_EQ(internalProgress(1450, 2990), 50); // a hundredth of the length is 29 ms
    EXPECT_EQ(internalProgress(3004, 2990), 100) << "the end may lie past the length";
    EXPECT_EQ(internalProgress(50, 99), 0) << "under 100 ms";
    EXPECT_EQ(internalProgress(50, 0), 0);
    EXPECT_EQ(internalProgress(-5, 2990), 0);

    // The outside figures take the position in ms and the length in seconds: 122500 ms of 245 s is
    // 50.
    EXPECT_EQ(outsideProgress(122500, 245), 50);
    EXPECT_EQ(outsideProgress(-1, 245), 0);
    EXPECT_EQ(outsideProgress(5000, 0), 0);
    EXPECT_EQ(outsideProgress(5000, -1), 0);
    EXPECT_EQ(outsideProgress(INT_MAX, 1), 100);
    EXPECT_EQ(outsideProgress(INT_MIN, INT_MIN), 0);
}

TEST(PlayerFigures, SeekPositions) {
    // 29 ms per percent gives 1450 at 50. 150 is cut to 100, giving 2900.
    EXPECT_EQ(internalSeekPosition(2990, 50), 29 * 50);
    EXPECT_EQ(internalSeekPosition(2990, 150), 2900);
    EXPECT_EQ(internalSeekPosition(0, 50), 0);
    EXPECT_EQ(internalSeekPosition(-100, 50), 0);

    // 245 s at 50 percent is 122500 ms. A length of 0 or -1 yields no position at all.
    EXPECT_EQ(outsideSeekPosition(245, 50), 122500);
    EXPECT_EQ(outsideSeekPosition(245, -3), 0);
    EXPECT_EQ(outsideSeekPosition(-1, 50), std::nullopt) << "no length yet";
    EXPECT_EQ(outsideSeekPosition(0, 50), std::nullopt);
    EXPECT_EQ(outsideSeekPosition(INT_MAX, 100), INT_MAX) << "no overflow";
}

TEST(PlayerFigures, StatePictures) {
    EXPECT_EQ(picturesOf(PlayerState::Stopped), (StatePictures{0, 2, 5, 5}));
    EXPECT_EQ(picturesOf(PlayerState::Playing), (StatePictures{1, 2, 4, 1}));
    EXPECT_EQ(picturesOf(PlayerState::Paused), (StatePictures{1, 3, 4, 3}));
}
