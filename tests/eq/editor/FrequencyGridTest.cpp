/*
 * Checks the lines that makeFrequencyGrid returns for an axis and a width. The first test compares
 * exact label lists; the second sweeps many axes and tests the order, spacing and truth of the
 * labels instead. Both treat a line with an empty label as a bare line.
 */
#include "eq/editor/FrequencyGrid.h"

#include <gmock/gmock.h>

namespace ZVK::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

std::vector<std::string> getLabels(velk::FrequencyRange axis, int width) {
    std::vector<std::string> labels;
    for (const GridLine& line : makeFrequencyGrid(axis, width))
        if (!line.label.empty()) labels.push_back(line.label);
    return labels;
}

TEST(FrequencyGrid, CrowdedLinesKeepOnlyTheRoundestLabels) {
    EXPECT_THAT(getLabels({10, 22050}, 500),
                ElementsAre("10", "20", "50", "100", "200", "500", "1k", "2k", "5k", "10k"));
    EXPECT_THAT(getLabels({1000, 4000}, 500), Contains("1.5k"));
    EXPECT_THAT(getLabels({10, 22050}, 839), ElementsAre("10", "20", "30", "40", "50", "100", "200", "300", "400",
                                                         "500", "1k", "2k", "3k", "4k", "5k", "10k", "20k"));
}

TEST(FrequencyGrid, AnyZoomGivesOrderedLinesWithTrueLabelsThatDoNotTouch) {
    // Starts 17% apart give 59 minima from 10 Hz to below 96000, so labels get tested at places
    // that are not round.
    for (float minimum = 10; minimum < 96000; minimum *= 1.17f) {
        for (const float ratio : {2.0f, 3.0f, 10.0f, 100.0f}) {
            SCOPED_TRACE(testing::Message() << minimum << " Hz x " << ratio);
            const auto lines = makeFrequencyGrid({minimum, minimum * ratio}, 839);
            ASSERT_THAT(lines.size(), testing::AllOf(testing::Ge(5), testing::Le(200)));
            EXPECT_TRUE(std::ranges::is_sorted(lines, {}, &GridLine::x));
            int labelEnd = 0;
            for (const GridLine& line : lines) {
                if (line.label.empty()) continue;
                const int labelStart = line.labelEndsAtLine ? line.x - 24 : line.x;
                // The exchange hands back the former label's end while it stores this one's: a
                // label at 100 sets 124, and the next may start at 124 but not at 123.
                EXPECT_GE(labelStart, std::exchange(labelEnd, labelStart + 24));
                EXPECT_LE(labelEnd, 839);
                EXPECT_NEAR(std::stod(line.label) * (line.label.ends_with('k') ? 1000 : 1), line.hertz,
                            0.001 * line.hertz);
            }
            EXPECT_GT(labelEnd, 0);
        }
    }
}

}  // namespace
}  // namespace ZVK::test
