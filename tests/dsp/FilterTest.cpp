#include "dsp/filters/Biquad.h"
#include "dsp/filters/DCBlocker.h"
#include "dsp/filters/FilterRBJ.h"
#include "support/Signals.h"

#include <cmath>
#include <complex>
#include <gmock/gmock.h>
#include <numbers>

namespace velk::test {
namespace {

using enum BiquadType;

/// From the impulse response.
double measureGain(FilterRBJ& filter, double frequency) {
    filter.clearState();
    const auto turn = std::polar(1.0, -2 * std::numbers::pi * frequency);
    std::complex<double> sum = 0, phasor = 1;
    for (const double sample : render(filter, makeImpulse(500))) sum += sample * std::exchange(phasor, phasor * turn);
    return std::abs(sum);
}

TEST(FilterRBJ, EachTypeHasItsGainsAtZeroAtItsFrequencyAndAtHalfTheRate) {
    const struct {
        BiquadType type;
        double low, center, high;
    } cases[] = {
        {LowPass, 1, 0.8, 0},    {HighPass, 0, 0.8, 1}, {BandPassSkirt, 0, 0.8, 0},
        {BandPassPeak, 0, 1, 0}, {Notch, 1, 0, 1},      {AllPass, 1, 1, 1},
        {Peaking, 1, 4, 1},      {LowShelf, 4, 2, 1},   {HighShelf, 1, 2, 4},
    };
    FilterRBJ filter;
    filter.setFrequency(0.1f);
    filter.setQ(0.8f);
    filter.setGain(std::log10(2.0f));
    for (const auto& [type, low, center, high] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        filter.setType(type);
        EXPECT_NEAR(measureGain(filter, 0), low, 1e-4);
        EXPECT_NEAR(measureGain(filter, 0.1), center, 1e-4);
        EXPECT_NEAR(measureGain(filter, 0.5), high, 1e-4);
    }
}

TEST(FilterRBJ, ABandwidthIsTheOctavesBetweenTheHalfPowerPoints) {
    FilterRBJ filter;
    filter.setType(BandPassPeak);
    filter.setFrequency(0.03f);
    filter.setQ(0.5f);
    filter.setBandwidthMode(true);
    for (const double octaves : {-0.25, 0.25})
        EXPECT_NEAR(measureGain(filter, 0.03 * std::exp2(octaves)), 0.707, 0.005);
}

TEST(FilterRBJ, SettingsAreLimitedAndOneAboveHalfTheRateIsStable) {
    FilterRBJ filter;
    filter.setFrequency(0);
    EXPECT_EQ(filter.getFrequency(), 0.01f);
    filter.setFrequency(1.5f);
    filter.setQ(2);
    EXPECT_EQ(filter.getFrequency(), 0.99f);
    EXPECT_EQ(filter.getQ(), 0.99f);
    EXPECT_NEAR(measureGain(filter, 0.1), 1, 0.01);
}

TEST(FilterRBJ, ItIsSilentUntilSetAndAfterAResetUntilSetAgain) {
    FilterRBJ filter;
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(measureGain(filter, 0), 0);
        filter.setFrequency(0.25f);
        EXPECT_NEAR(measureGain(filter, 0), 1, 1e-5);
        filter.reset();
    }
}

TEST(FilterRBJ, ACoefficientIsTheFloatNearestToItsFormula) {
    // This low shelf's a2 is -0.0916095115244388761..., which is 2.4e-9 of a float's step from halfway between two
    // floats: worked out in doubles, it came to the farther one.
    FilterRBJ filter;
    filter.setType(LowShelf);
    filter.setFrequency(0x1.589826p-3f);
    filter.setQ(0x1.af68eap-3f);
    filter.setGain(0x1.541854p-1f);
    EXPECT_EQ(filter.getLatestCoefficients().a2, -0x1.773b8ap-4f);
}

TEST(FilterRBJ, ADecayEndsInZeroWithoutSubnormalNumbers) {
    FilterRBJ filter;
    filter.setFrequency(0.05f);
    const Signal decay = render(filter, makeImpulse(2000));
    EXPECT_TRUE(std::ranges::none_of(decay, [](float x) { return std::fpclassify(x) == FP_SUBNORMAL; }));
    EXPECT_EQ(decay.back(), 0);
}

TEST(Biquad, SumsItsTermsInTheOrderOfTheFormula) {
    // y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2. At the third sample the sum so far is -1 and the feedback terms are
    // -1 and 2^-30: in this order the 2^-30 is left, while subtracting it first would lose it against the -1.
    constexpr float kTiny = 0x1p-30f;
    const Signal input{1.0f, 0.0f, -1.0f};
    Signal output(input.size());
    Biquad().process({.b0 = 1.0f, .a1 = 1.0f, .a2 = kTiny}, input, output);
    EXPECT_THAT(output, testing::ElementsAre(1.0f, -1.0f, -kTiny));
}

TEST(DCBlocker, AConstantDiesAwayToExactlyZero) {
    DCBlocker blocker;
    const Signal output = render(blocker, Signal(100000, 1.0f));
    EXPECT_EQ(output[0], 1);
    EXPECT_NEAR(output[1000], std::pow(0.999, 1000), 1e-4);
    EXPECT_EQ(output.back(), 0);
}

}  // namespace
}  // namespace velk::test
