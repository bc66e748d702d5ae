/*
 * Exercises the equaliser band as an effect: its setters and the changes they announce, the
 * responses it draws, its conversion of parameter values and its processing. The fixture joins a
 * band to an engine that it does not own and attaches a counter to that band, so a test can change
 * a setting and then ask how many messages followed.
 */
#include "dsp/bands/EQFFT.h"

#include "dsp/ChangeCounter.h"
#include "params/ParameterValue.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <cmath>
#include <gmock/gmock.h>

namespace velk::test {
namespace {

class Band : public testing::Test {
protected:
    Signal draw(ResponseKind kind) const {
        Signal response(200);
        band.getResponse({20, 20000}, kind, response);
        return response;
    }

    // Declared ahead of the band, which is given its address, and therefore destroyed after it.
    FFT<float> engine{nullptr, 64};
    EQFFT band{nullptr, &engine};
    ChangeCounter changes{band};
};

TEST_F(Band, EachChangeIsAnnouncedOnceAndARepeatedValueIsNot) {
    const auto setAll = [&] {
        band.setType(BandType::LowShelf);
        band.setCurve(BandCurve::Steep);
        // The range comes before the hertz because a new range moves the hertz. The other way
        // round, the repeat would have to set 300 Hz again and would announce it.
        band.setFrequencyRange({10, 8000});
        band.setFrequencyHz(300);
        band.setQ(2);
        band.setSlope(18);
        band.setGain(0.1f);
        band.setCharacter(Character::Both, 0.7f);
        band.setMix(0.5f);
        return changes.take();
    };
    EXPECT_EQ(setAll(), 9);
    EXPECT_EQ(setAll(), 0);
}

TEST_F(Band, AnEdgeFilterTakesNoGainAndALockedTypeStays) {
    band.setGain(0.3f);
    band.setType(BandType::LowCut);
    band.setTypeLocked(true);
    band.setType(BandType::Bell);
    // Changing the type leaves the stored gain alone. It is the next setGain() that turns the
    // value into 0.
    EXPECT_EQ(band.getGain(), 0.3f);
    band.setGain(0.5f);
    EXPECT_EQ(band.getGain(), 0);
    EXPECT_EQ(band.getType(), BandType::LowCut);
}

TEST_F(Band, ANewRangeKeepsThePositionButANewRateKeepsTheHertz) {
    // The position is linear and stands halfway: (10 + 22050) / 2 = 11030, and (10 + 1990) / 2 =
    // 1000 in the new range. The new rate then lifts the top to 24000 Hz, and the position has to
    // move to stay at 1000 Hz.
    EXPECT_EQ(band.getFrequencyHz(), 11030);
    band.setFrequencyRange({10, 1990});
    EXPECT_EQ(band.getFrequencyHz(), 1000);
    band.setSampleRate(48000);
    EXPECT_FLOAT_EQ(band.getFrequencyHz(), 1000);
    EXPECT_EQ(band.getFrequencyRange(), (FrequencyRange{10, 24000}));
}

TEST_F(Band, TheSignOfTheGainChoosesTheCharacter) {
    band.setCharacter(Character::Boost, 1);
    // The widths are q * 4^((|2 gain| - 1) * character) with a q of 0.5. A gain of 0 counts as a
    // boost: 0.5 / 4 = 0.125. The cut at -1 uses the other character, still 0, and stays at 0.5.
    for (const auto& [gain, width] : {std::pair(0.0f, 0.125f), {0.5f, 0.5f}, {1.0f, 2.0f}, {-1.0f, 0.5f}}) {
        band.setGain(gain);
        EXPECT_FLOAT_EQ(getEffectiveWidth(band.getBandSettings()), width) << gain;
    }
}

TEST_F(Band, ItDrawsOnALogarithmicAxisAndIsFlatWhileBypassed) {
    band.setFrequencyHz(200);
    band.setGain(0.25f);
    const Signal response = draw(ResponseKind::Magnitude);
    // 200 Hz lies at 199 / 3 = 66.3 on the 200 points, and point 66 is the nearest.
    EXPECT_EQ(std::ranges::max_element(response) - response.begin(), 66);  // One decade of three.
    EXPECT_NEAR(response[66], 4, 0.01);
    EXPECT_NEAR(std::ranges::min(draw(ResponseKind::Phase)), -12.0 / 18, 1e-6);

    band.setFlag(EffectFlag::Bypass, true);
    EXPECT_THAT(draw(ResponseKind::Magnitude), testing::Each(1));
    EXPECT_THAT(draw(ResponseKind::Phase), testing::Each(0));
}

TEST_F(Band, ItsShapesCanBeReadAtASinglePosition) {
    EXPECT_NEAR(EQFFT::bellShape(BandCurve::Gaussian, 1, 2), std::exp(-4.0), 1e-6);
    EXPECT_FLOAT_EQ(EQFFT::bellShape(BandCurve::Dynamic, 0, 4), 1.2f);
    EXPECT_FLOAT_EQ(EQFFT::lowShelfShape(BandCurve::Dynamic, 1, 0.3f), 0.5f);
    EXPECT_NEAR(EQFFT::highShelfShape(BandCurve::Broad, 0, 1), 1 / (1 + std::exp(-1.5)) + 0.2, 1e-6);

    band.setSlope(17);  // Six doublings an octave.
    // At slope 17 the fall is 6y (1 - 2^(6y / 24)), so y = -4 gives -24 * (1 - 0.5) = -12.
    EXPECT_NEAR(band.lowCutShape(-4), -12, 1e-4);
    EXPECT_EQ(band.lowCutShape(0.1f), 0);
    EXPECT_NEAR(band.highCutShape(-band.findEdgeOffset()), -0.5, 1e-5);
}

TEST_F(Band, AChangeAndItsNewResponseAllocateNothing) {
    Signal response(2047);
    // Starts after the response has its storage, so that only the band's own work is counted.
    const AllocationCounter counter;
    band.setGain(0.2f);
    band.getMagnitudeResponse({band.getFrequencyRange()}, response);
    band.getPhaseResponse({band.getFrequencyRange()}, response);
    EXPECT_EQ(counter.getCount(), 0);
}

TEST_F(Band, ItConvertsThroughTheFloatParametersThatItHasHeardFrom) {
    ParameterValue<float> frequency(nullptr, "Frequency", "", 0, 0, 1), q(nullptr, "Q", "", 0, 0, 1);
    ParameterValue<long> impostor(nullptr, "Q", "", 0, 0, 100);
    frequency.setDisplayRange(1000, 3000);
    q.setDisplayRange(2, 6);
    band.setFrequency(500);
    EXPECT_FLOAT_EQ(band.getFrequencyHz(), 500);

    // The impostor comes last: if a parameter of another type were accepted by its name, it would
    // take the place of the real Q.
    for (Parameter* parameter : std::initializer_list<Parameter*>{&frequency, &q, &impostor}) {
        band.tuneIn(parameter);
        parameter->setNormalized(1, Source::Host);
    }
    band.setFrequency(0.5f);
    band.setQ(0.25f);
    EXPECT_FLOAT_EQ(band.getFrequencyHz(), 2000);
    EXPECT_FLOAT_EQ(band.getQ(), 3);
}

TEST_F(Band, OnlyABandWithAnEngineOfItsOwnProcesses) {
    const Signal impulse = makeImpulse(100);
    // The shared engine is not run from here, so the impulse passes without delay, yet the band
    // reports that engine's latency.
    EXPECT_EQ(render(band, impulse), impulse);
    EXPECT_EQ(band.getLatency(), 64);

    EQFFT independent(nullptr, 32);
    independent.initialize();
    EXPECT_EQ(independent.getLatency(), 32);
    EXPECT_LT(findLargestDifference(render(independent, impulse), delayed(impulse, 32)), 1e-6);
}

}  // namespace
}  // namespace velk::test
