/*
 * Checks the store that keeps one value per name and sub-block of a block, and how far past the
 * latest entry a lookup still answers.
 */
#include "params/ParameterScheduler.h"

#include "support/MissionTest.h"

#include <limits>

namespace velk::test {
namespace {

struct Scheduling : MissionTest {
    ParameterScheduler scheduler;
};

TEST_F(Scheduling, KeepsValuesBySubBlockUpToThreeAfterTheLatest) {
    scheduler.schedule("P", 70, 0.7f);
    EXPECT_EQ(scheduler.lookup("P", 64), 0.7f);
    // With sub-blocks of 32 samples, offset 70 falls into number 2. Lookups reach up to number 5,
    // which ends at 191, and an unset one in reach reads 0.
    EXPECT_EQ(scheduler.lookup("P", 191), 0.0f);
    EXPECT_EQ(scheduler.lookup("P", 192), std::nullopt);
    EXPECT_EQ(scheduler.lookup("Other", 0), std::nullopt);

    scheduler.schedule("P", 0, 0.2f);
    EXPECT_EQ(scheduler.lookup("P", 95), 0.7f);
    // The latest entry is now at sub-block 0, so the reach ends at 127, though the older value at
    // 64 to 95 remains.
    EXPECT_EQ(scheduler.lookup("P", 128), std::nullopt);

    scheduler.clear();
    EXPECT_EQ(scheduler.lookup("P", 0), std::nullopt);
}

TEST_F(Scheduling, LimitsAWildOffsetToTheBlock) {
    scheduler.schedule("P", std::numeric_limits<int>::min(), 0.25f);
    scheduler.schedule("P", std::numeric_limits<int>::max(), 0.75f);
    EXPECT_EQ(scheduler.lookup("P", 0), 0.25f);
    EXPECT_EQ(scheduler.lookup("P", ParameterScheduler::kLargestBlock - 1), 0.75f);
    EXPECT_EQ(scheduler.lookup("P", 2 * ParameterScheduler::kLargestBlock), std::nullopt);
    // Only scheduling limits the offset; a lookup outside the block finds nothing.
    EXPECT_EQ(scheduler.lookup("P", -100), std::nullopt);
}

}  // namespace
}  // namespace velk::test
