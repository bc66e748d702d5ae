/*
 * Checks two global generators against exact values, and the spread of randomInt, seeding before
 * each sequence to make it repeatable.
 */
#include "core/Random.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace velk {
namespace {

TEST(Random, TheCongruentialGeneratorHandsOutTheLowBitsOfItsState) {
    randomSeed(0);
    // The step is state * 196314165 + 907633515, so seed 0 leaves just the increment.
    EXPECT_EQ(randomDouble(), 907633515 * 0x1p-52);
    randomSeed(-1);  // Sign-extended, so that the state is minus one.
    EXPECT_EQ(randomDouble(), (907633515 - 196314165) * 0x1p-52);
}

TEST(Random, TheTwisterGivesThePublishedSequence) {
    randomUniformSeed(5489);
    EXPECT_EQ(randomUniform(), 3499211612 * 0x1p-32);
    EXPECT_EQ(randomUniform(), 581869302 * 0x1p-32);
}

TEST(Random, TheEndsOfAnIntegerRangeComeUpHalfAsOften) {
    randomSeed(1);
    std::array<int, 3> counts{};
    // The ends each get a quarter of the 8000 draws, the middle half.
    for (int i = 0; i < 8000; ++i) ++counts.at(randomInt(-1, 1) + 1);
    EXPECT_NEAR(counts[0], 2000, 200);
    EXPECT_NEAR(counts[1], 4000, 200);
    EXPECT_NEAR(counts[2], 2000, 200);
    EXPECT_EQ(randomInt(5, 5), 5);
}

}  // namespace
}  // namespace velk
