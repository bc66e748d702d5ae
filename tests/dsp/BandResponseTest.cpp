/*
 * Holds the magnitude and phase responses of a band against fixed figures, against the plain model
 * and against limits that extreme settings must keep. makeBand() and makeEdge() build the
 * settings, magnitudesOf() and phasesOf() run the code under test into a fresh signal, and
 * expectSameAsModel() compares both results with the model over a whole grid.
 */
#include "dsp/bands/BandResponse.h"

#include "dsp/BandModel.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

namespace velk::test {
namespace {

using enum BandType;
using testing::Each;

constexpr ResponseGrid kBins{{10, 22050}};
constexpr ResponseGrid kDisplay{{10, 22050}, ResponseAxis::Logarithmic, ResponseForm::Display};
constexpr int kPoints = 2047;

// The gain is stored as a fraction of 48 dB. With a character of 0.5 the effective width equals
// `q` at 24 dB and is narrower in number below that: 12 dB gives q * 4^-0.25, about 0.71 q.
BandSettings makeBand(BandType type, float hertz, float decibels, float q, int curve) {
    return {type, static_cast<BandCurve>(curve), hertz, decibels / 48, 48, q, 0.5f};
}

BandSettings makeEdge(BandType type, float hertz, float slope) {
    return {.type = type, .frequency = hertz, .slope = slope};
}

Signal magnitudesOf(const BandSettings& band, const ResponseGrid& grid = kBins, int points = kPoints) {
    // The fill of -1 shows up a point that was not written, as a magnitude is positive and the
    // flat phase is 0.
    Signal out(points, -1.0f);
    computeMagnitudeResponse(band, grid, out);
    return out;
}

Signal phasesOf(const BandSettings& band, const ResponseGrid& grid = kBins, int points = kPoints) {
    Signal out(points, -1.0f);
    computePhaseResponse(band, grid, out);
    return out;
}

TEST(BandResponse, TheBandsMeetTheirReferenceFigures) {
    // Bins are 22050 / 2047 = 10.77 Hz apart, so these lie near 54, 248, 1002, 2004 and 10007 Hz.
    constexpr int kAt[] = {5, 23, 93, 186, 929};
    // The first case at bin 186, by the model: y = 1.003 * 0.707 / 0.8 = 0.886 and t = 0.122, so
    // the bell is 0.217. Times 2 doublings of 6.02 dB, that is 2.61 dB.
    const struct {
        BandSettings band;
        double decibels[5];
    } cases[] = {
        {makeBand(Bell, 1000, 12, 1, 1), {0.19, 0.79, 12.04, 2.61, 0.30}},
        {makeBand(Bell, 250, -9, 2, 5), {0.00, -9.03, 0.00, 0.00, 0.00}},
        {makeBand(LowShelf, 200, 6, 1, 3), {6.12, 5.22, 1.16, 0.41, 0.06}},
        {makeBand(HighShelf, 4000, -6, 0.5f, 7), {-0.02, -0.21, -1.50, -3.01, -5.60}},
        {makeEdge(LowCut, 200, 12), {-22.16, -1.48, 0.00, 0.00, 0.00}},
        {makeEdge(HighCut, 5000, 24), {0.00, 0.00, 0.00, 0.00, -23.70}},
    };
    for (const auto& [band, decibels] : cases) {
        const Signal response = magnitudesOf(band);
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(toDecibels(response[kAt[i]]), decibels[i], 0.02) << band.frequency << " Hz at " << kAt[i];
        }
    }
    // The phase follows the slope of the level: positive on the way up to 1000 Hz, close to 0 at
    // bin 93 beside the peak, negative beyond it.
    constexpr double kRadians[] = {0.034, 0.202, 0.011, -0.560, -0.063};
    const Signal phases = phasesOf(cases[0].band);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(phases[kAt[i]], kRadians[i], 0.001) << kAt[i];
}

void expectSameAsModel(const BandSettings& band, const ResponseGrid& grid, int points) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(band.type) << ", curve "
                                    << static_cast<int>(band.curve) << ", Q " << band.q << ", points " << points);
    const auto narrow = [](const std::vector<double>& values) { return Signal(values.begin(), values.end()); };
    Signal doublings = magnitudesOf(band, grid, points);
    // The model answers in doublings, so the magnitudes are brought to the same unit. The limit of
    // 2e-4 is about 0.001 dB.
    for (float& value : doublings) value = std::log2(value);
    EXPECT_LT(findLargestDifference(doublings, narrow(model::doublings(band, grid, points))), 2e-4);
    // Without gain the model's phase scale is 0, or 0 / 0 where the level is flat, so it gives
    // nothing to compare with.
    if (band.gain == 0) return;
    EXPECT_LT(findLargestDifference(phasesOf(band, grid, points), narrow(model::phases(band, grid, points))), 3e-3);
}

TEST(BandResponseSlow, EveryTypeAndCurveAgreesWithThePlainModelAtEveryPoint) {
    for (const auto& [grid, points] :
         {std::pair(kBins, kPoints), {kBins, 2050}, {kBins, 255}, {kBins, 30}, {kDisplay, 601}}) {
        for (int curve = 0; curve < 8; ++curve) {
            for (const BandType type : {Bell, Rectangle, LowShelf, HighShelf, BandPass}) {
                // With the character worked in, these two widths are about 0.23 and 5.9, just
                // outside both ends of the range that the bell clamps to.
                expectSameAsModel(makeBand(type, 700, 15, 0.3f, curve), grid, points);
                expectSameAsModel(makeBand(type, 9000, -30, 5, curve), grid, points);
            }
        }
        for (const float slope : {6.0f, 24.0f}) {
            expectSameAsModel(makeEdge(LowCut, 1500, slope), grid, points);
            expectSameAsModel(makeEdge(HighCut, 1500, slope), grid, points);
        }
    }
}

TEST(BandResponse, AProcessedBellReachesItsGainEvenBetweenBins) {
    // 102 Hz falls between bins 9 and 10, at 97 and 108 Hz. Without the scaling to the peak the
    // narrow bell would reach only about 1.16 there, not the factor of 4 that 12 dB asks for.
    const auto band = makeBand(Bell, 102, 12, 8, 1);
    EXPECT_FLOAT_EQ(std::ranges::max(magnitudesOf(band)), 4);
    EXPECT_LT(std::ranges::max(magnitudesOf(band, {kBins.range, ResponseAxis::Bins, ResponseForm::Display})), 3);
}

TEST(BandResponse, AnEdgeFilterIsThreeDecibelsDownAtItsFrequencyAndHasNoPhase) {
    for (const BandType type : {LowCut, HighCut}) {
        for (float slope = 6; slope <= 48; slope += 6) {
            const auto band = makeEdge(type, 1000, slope);
            // 2000 points up to 20000 Hz are 10 Hz apart, which puts point 100 exactly on the edge
            // frequency.
            EXPECT_NEAR(magnitudesOf(band, {{10, 20000}}, 2000)[100], std::sqrt(0.5), 1e-5) << slope;
            EXPECT_THAT(phasesOf(band), Each(0));
        }
    }
}

TEST(BandResponse, ABandWithNothingToShapeIsFlat) {
    const auto bell = makeBand(Bell, 1000, 12, 1, 1);
    // For the bells at 20000 Hz, the highest point is 2.3 octaves below the centre, or y = -29 at
    // a width of 10. The curve underflows to 0 at each point, so there is no peak to scale by and
    // the answer must still be flat.
    const struct {
        BandSettings band;
        ResponseGrid grid;
        int points = kPoints;
    } cases[] = {
        {makeBand(Bell, 1000, 0, 1, 1), kBins},
        {bell, {{2000, 20}}},
        {bell, kBins, 2},
        {makeBand(Bell, 20000, 24, 10, 0), {{10, 4000}}},  // Narrow, and far above half the sample rate.
        {makeBand(Bell, 20000, 24, 10, 5), {{10, 4000}}},
        {makeBand(Bell, 20000, -24, 10, 6), {{10, 4000}}},
    };
    for (const auto& [band, grid, points] : cases) {
        EXPECT_THAT(magnitudesOf(band, grid, points), Each(1));
        EXPECT_THAT(phasesOf(band, grid, points), Each(0));
    }
}

TEST(BandResponseSlow, ExtremeSettingsGivePositiveAndFiniteResponses) {
    // The model is not asked here, since a frequency of 0 or below has no logarithm to work with.
    // isnormal() turns down zero, subnormal numbers, infinity and NaN.
    const auto expectUsable = [](const BandSettings& band) {
        for (const float top : {4000.0f, 192000.0f}) {
            EXPECT_TRUE(std::ranges::all_of(magnitudesOf(band, {{10, top}}), [](float x) { return std::isnormal(x); }));
            // The steepest phase is 48 dB / 18 = 2.667.
            EXPECT_TRUE(std::ranges::all_of(phasesOf(band, {{10, top}}), [](float x) { return std::abs(x) < 2.7f; }));
        }
    };
    for (const float hertz : {-5.0f, 0.0f, 20.0f, 20000.0f}) {
        for (const float slope : {0.0f, 48.0f}) {
            for (const BandType type : {LowCut, HighCut}) expectUsable(makeEdge(type, hertz, slope));
        }
        for (int curve = 0; curve < 8; ++curve) {
            for (const BandType type : {Bell, LowShelf, HighShelf}) {
                for (const float q : {0.0f, 0.1f, 20.0f}) expectUsable(makeBand(type, hertz, -48, q, curve));
            }
        }
    }
}

}  // namespace
}  // namespace velk::test
