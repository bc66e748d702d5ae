/*
 * Compares SeriesStats with a plain window of the latest values, then resizes it, down to nothing.
 */
#include "core/diagnostics/SeriesStats.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace velk {
namespace {

TEST(SeriesStats, DescribesExactlyTheLatestValues) {
    SeriesStats stats(3, 2);
    // Three groups of two values make six. They start as zeros, so the average is over six from
    // the first value on.
    std::deque<double> window(6, 0.0);
    std::mt19937 random(1);
    for (int i = 0; i < 500; ++i) {
        window.pop_front();
        // Whole numbers from -5 to 14 add up without rounding, which permits exact comparison. A
        // group's maximum never falls below 0, but the peak can.
        window.push_back(static_cast<double>(random() % 20) - 5.0);
        stats.add(window.back());

        ASSERT_EQ(stats.getAverage(), std::accumulate(window.begin(), window.end(), 0.0) / 6.0);
        ASSERT_EQ(stats.getPeak(), std::ranges::max(window));
        for (unsigned group = 0; group < stats.getLength(); ++group)
            ASSERT_EQ(stats.getMaximum(group), std::max({0.0, window[2 * group], window[2 * group + 1]}));
    }
}

TEST(SeriesStats, ResizingClearsAndAnEmptyWindowIsHarmless) {
    SeriesStats stats(3, 2);
    stats.add(6.0);
    stats.resize(4);
    EXPECT_EQ(stats.getLength(), 4u);
    EXPECT_EQ(stats.getPeak(), 0.0);

    stats.resize(0);
    // With no room for values, the average must not divide by zero, and group 0 reads as 0
    // although it does not exist.
    stats.add(1.0);
    EXPECT_EQ(stats.getAverage(), 0.0);
    EXPECT_EQ(stats.getMaximum(0), 0.0);
}

}  // namespace
}  // namespace velk
