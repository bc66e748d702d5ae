/*
 * Checks the fast base-2 and base-10 logarithms at exact powers of two and, over twelve decades,
 * against the standard library.
 */
#include "dsp/FastLog.h"

#include <cmath>
#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(FastLog, PowersOfTwoAreExactWhateverTheirSignAndZeroIsFinite) {
    EXPECT_EQ(fastLog2(1), 0);
    EXPECT_EQ(fastLog2(0.5f), -1);
    // The sign is dropped, so this is log2(8).
    EXPECT_EQ(fastLog2(-8), 3);
    EXPECT_EQ(fastLog2(0), -127);
}

TEST(FastLog, TheErrorStaysWithinOneStepOfTheTable) {
    for (float x = 1e-6f; x < 1e6f; x *= 1.0173f) {
        ASSERT_NEAR(fastLog2(x), std::log2(x), 1.0 / 2800) << x;
        ASSERT_NEAR(fastLog10(x), std::log10(x), 1.0 / 9000) << x;
    }
}

}  // namespace
}  // namespace velk
