/*
 * Shows level meters, LED chains and a numeric counter one at a time and checks what they draw or
 * report. The meter tests set a level in decibels, open the widget and compare a run of its pixels
 * with a string. Time is advanced by the tests themselves, and scan() adds 100 ms on each call, so
 * hold times add up across successive scans.
 */
#include "WidgetTest.h"
#include "controls/displays/ControlVUMeterLEDs.h"
#include "controls/displays/ControlValueDisplay.h"

namespace velk::test {
namespace {

using testing::ElementsAre;

constexpr Pixel kDark = 0xFF0000FE;
constexpr Pixel kLit = 0xFFFE0000;

class Meters : public WidgetTest {
protected:
    // Level takes an amplitude, 10^(dB / 20): -6 dB becomes about 0.501 and 0 dB is 1, the top of
    // its range.
    void setDecibels(float decibels) { set("Level", std::pow(10.0f, decibels / 20.0f)); }

    /// A run of the widget's pixels: '#' where it is lit, '+' where it is half lit and '.' elsewhere.
    std::string scan(Point step, int count) {
        user->advance(100);
        const host::Picture picture = user->capture();
        std::string run;
        for (Point p(100, 150); std::ssize(run) < count; p += step) {
            const auto red = picture.at(p.x, p.y) >> 16;
            run += red > 240 ? '#' : red > 100 ? '+' : '.';
        }
        return run;
    }
};

TEST_F(Meters, ABarShowsTheLevelWithinTwoTicksAndHoldsItsPeakForTwoSeconds) {
    set("Level", 0.0f);
    show(R"(class="VUMeter" parameter="Level" width="4" height="10" mindB="-30" maxdB="0")");
    user->advance(5000);
    EXPECT_EQ(scan({0, 1}, 10), "..........");

    setDecibels(-6);
    // Ten pixels for 30 dB make 3 dB a pixel: -6 dB lies 24 dB above the bottom and lights 8
    // pixels, -21 dB lights 3.
    EXPECT_EQ(scan({0, 1}, 10), "..########");
    setDecibels(-21);
    // With the 100 ms inside scan() the picture is taken 1.8 s after the drop, while the held peak
    // still half lights five pixels; the next one, at 2.1 s, finds it gone.
    user->advance(1700);
    EXPECT_EQ(scan({0, 1}, 10), "..+++++###");
    user->advance(200);
    EXPECT_EQ(scan({0, 1}, 10), ".......###");
    set("Level", 0.0f);
    user->advance(2100);
    EXPECT_EQ(scan({0, 1}, 10), "..........");
}

TEST_F(Meters, ABitmapLightsFromTheLeftOrFromTheBottomWithAPeakMark) {
    addBitmap(
        "wide", {10, 4}, [](Point p) { return p.y < 2 ? kDark : kLit; }, R"(right="10" bottom="2")");
    addBitmap(
        "tall", {4, 10}, [](Point p) { return p.x < 2 ? kDark : kLit; }, R"(right="2" bottom="10")");
    for (const auto& [handle, step, expected] :
         {std::tuple("wide", Point(1, 0), "###....##."), std::tuple("tall", Point(0, 1), "..##...###")}) {
        // The peak comes from the level that the meter finds on opening, so -6 dB must be set
        // before show() and -21 dB after it.
        setDecibels(-6);
        show(R"(class="VUMeter" parameter="Level" mindB="-30" maxdB="0" handle=")" + std::string(handle) + '"');
        setDecibels(-21);
        EXPECT_EQ(scan(step, 10), expected);
    }
}

TEST_F(Meters, AScaleWithoutLengthIsIgnored) {
    setDecibels(0);
    show(R"(class="VUMeter" parameter="Level" width="4" height="13" mindB="3")");
    // One dark pixel above 0 dB shows that the scale in use reaches higher than the level.
    EXPECT_EQ(scan({0, 1}, 13), ".############");
}

TEST_F(Meters, LEDsLightAtTheirThresholds) {
    addBitmap(
        "row", {8, 2}, [](Point p) { return p.y == 0 ? kLit : kDark; }, R"(right="1" bottom="1")");
    addBitmap(
        "column", {2, 8}, [](Point p) { return p.x == 0 ? kDark : kLit; }, R"(right="1" bottom="1")");
    setDecibels(-9.4f);
    show(R"(class="VUMeterLED" parameter="Level" handle="row" width="8" height="1")");
    EXPECT_EQ(scan({1, 0}, 8), "#####...");

    const auto& chain =
        show<ControlVUMeterLEDs>(R"(class="VUMeterLED" parameter="Level" handle="column" width="1" height="8")",
                                 R"(<values><float value="0"/><float value="-6"/><float value="-12"/></values>)");
    // Three values are given for eight LEDs; the rest go on in the last step of -6 dB. At -9.4 dB
    // the LEDs from -12 down are lit, which makes six.
    EXPECT_THAT(chain.getThresholds(), ElementsAre(0, -6, -12, -18, -24, -30, -36, -42));
    EXPECT_EQ(scan({0, 1}, 8), "..######");
}

TEST_F(Meters, ACounterPadsWithZerosAndShowsDashesForNothing) {
    startPlugin(
        R"(<Number class="ParameterValue" type="integer" name="Number" minval="-99" defval="0" maxval="999"/>)");
    const auto textOf = [&](const char* keys, float value) {
        parameter("Number").setFloat(value, Source::Host);
        return show<ControlValueDisplay>(R"(class="Display" parameter="Number" width="40" height="20" )" +
                                         std::string(keys))
            .getText();
    };
    EXPECT_EQ(textOf("", 0), "---");
    EXPECT_EQ(textOf(R"(digits="4")", 7), "0007");
    // The digits are a minimum width: a longer number is not cut.
    EXPECT_EQ(textOf(R"(digits="2")", 123), "123");
}

}  // namespace
}  // namespace velk::test
