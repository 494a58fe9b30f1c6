/*
 * Pins the first values of the shared random sequence and checks that Skip moves it as far as
 * drawing does; the fixture restarts it before each test, so the expected numbers hold in any
 * order.
 */
#include <gtest/gtest.h>

#include "Random.h"

namespace {

class RandomSequence : public ::testing::Test {
protected:
    void SetUp() override { RestartRandomSequence(); }
};

TEST_F(RandomSequence, StartsAsTheProgramDoes) {
    EXPECT_EQ(RandomNext(), 1410184549);
    EXPECT_EQ(RandomNext(), 672584604);
    EXPECT_EQ(RandomNext(), 1915668986);
}

TEST_F(RandomSequence, FirstRowColours) {
    // The first draw, 1410184549, leaves 52399 when divided by 65025, and adding 100 gives 52499.
    const int expected[] = {52499, 31129, 32586, 50294, 29587, 46483};
    for (int colour : expected) EXPECT_EQ(RandomBelow(65025) + 100, colour);
}

TEST_F(RandomSequence, BelowZeroLeavesTheStateAlone) {
    EXPECT_EQ(RandomBelow(0), 0);
    // A draw inside RandomBelow(0) would make this the second value.
    EXPECT_EQ(RandomNext(), 1410184549);
}

TEST_F(RandomSequence, SkippingEqualsDrawing) {
    for (std::uint64_t count : {0ull, 1ull, 2ull, 3ull, 63ull, 600ull, 1000001ull}) {
        SCOPED_TRACE(count);
        RestartRandomSequence();
        for (std::uint64_t i = 0; i < count; ++i) RandomNext();
        const int drawn = RandomNext();
        RestartRandomSequence();
        ProgramRandom().Skip(count);
        EXPECT_EQ(RandomNext(), drawn);
    }
}

}  // namespace
