// The dynamic equalizer's gains, against their definition worked out in double precision.

#include "eq/section/DynamicEQ.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace ZVK::test {
namespace {

using velk::Float4;

constexpr double kSlowestStep = 0.005;  // Of a gain towards its target in a frame, at the slowest rate.
constexpr double kOwnShareDecay = 0.9995;

/// The places run against the bins, so that a gain that lands in the wrong place shows.
BinOrder makeReversedOrder(std::size_t bins) {
    std::vector<int> binAt(bins);
    for (std::size_t place = 0; place < bins; ++place) binAt[place] = static_cast<int>(bins - 1 - place);
    return BinOrder(binAt);
}

/// One frame in which each bin's target is the one given: with amount 1 and threshold 0, a target is half of how far
/// the magnitude stands above its average.
void follow(DynamicEQ& eq, const BinOrder& order, const std::vector<float>& targets) {
    const DynamicEQ::Following following = eq.startFollowing();
    for (std::size_t place = 0; place < targets.size(); place += Float4::kSize) {
        const auto magnitudeAt = [&](std::size_t lane) { return 2.0f * targets[order.binAt[place + lane]]; };
        following.followAt(place, Float4(magnitudeAt(0), magnitudeAt(1), magnitudeAt(2), magnitudeAt(3)), 1.0f);
    }
    eq.finishFollowing(order);
}

/// Each gain moves towards its target, then keeps its own share of itself and takes the rest from the gain below it,
/// as that gain has already been smoothed. The share shrinks towards the top.
void modelFrame(std::vector<double>& gains, const std::vector<float>& targets, double ownShare) {
    for (std::size_t bin = 0; bin < gains.size(); ++bin) gains[bin] += (targets[bin] - gains[bin]) * kSlowestStep;
    for (std::size_t bin = 1; bin < gains.size(); ++bin, ownShare *= kOwnShareDecay)
        gains[bin] = ownShare * gains[bin] + (1.0 - ownShare) * gains[bin - 1];
}

TEST(DynamicEQ, EachGainSpreadsToTheBinsAboveItAndFollowsItsTargetFromThere) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    // After the first bin, 12 make two groups of four and three left over.
    for (const std::size_t bins : {12, 2048}) {
        for (const float smoothing : {0.0f, 0.4f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << bins << " bins, smoothing " << smoothing);
            DynamicEQ eq(bins);
            eq.setAmount(1.0f);
            eq.setThreshold(0.0f);
            eq.setRate(1.0f);
            eq.setSmoothing(smoothing);
            const BinOrder order = makeReversedOrder(bins);
            std::vector<double> expected(bins, 1.0);

            // The second frame starts from the gains that the first left in place.
            for (int frame = 0; frame < 2; ++frame) {
                std::vector<float> targets(bins);
                std::ranges::generate(targets, [&] { return uniform(random); });
                follow(eq, order, targets);
                modelFrame(expected, targets, std::pow(0.01, smoothing));
            }
            const Bins& gains = eq.getGains();
            double error = 0.0;
            for (std::size_t bin = 0; bin < bins; ++bin) error = std::max(error, std::abs(gains[bin] - expected[bin]));
            EXPECT_LT(error, 1e-6);
        }
    }
}

}  // namespace
}  // namespace ZVK::test
