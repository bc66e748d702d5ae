// A user at the editor of the real DLL: real mouse messages go in, and pictures and sound come out.

#include "eq/editor/Studio.h"
#include "host/Playback.h"
#include "host/Render.h"
#include "support/Signals.h"
#include "support/Wait.h"

#include <gmock/gmock.h>
#include <map>
#include <thread>
#include <windows.h>

namespace ZVK::test {
namespace {

using host::Picture;
using testing::Contains;
using testing::DoubleNear;
using testing::ElementsAre;
using velk::vst::HostOpcode;

constexpr float kRate = 44100.0f;
constexpr float kBand3 = 632.5f;  // Hz, in the first preset

// No mask is applied, so the byte above red has to be zero: 0x00C81E0A gives 200.
int red(std::uint32_t pixel) {
    return static_cast<int>(pixel >> 16);
}

int blue(std::uint32_t pixel) {
    return static_cast<int>(pixel & 0xFF);
}

std::vector<std::uint32_t> crop(const Picture& picture, const Rect& area) {
    std::vector<std::uint32_t> pixels;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) pixels.push_back(picture.at(x, y));
    return pixels;
}

class User : public testing::Test, protected Studio {
protected:
    /// The number that the host shows for a parameter.
    double read(const std::string& name) {
        // stod reads the leading number and ignores a unit after it; text without a number throws
        // and fails the test.
        return std::stod(equalizer.getParameterDisplay(equalizer.findParameter(name)));
    }

    /// The gain of each output for a tone, in decibels.
    std::vector<double> hear(double hertz) {
        std::vector<double> gains;
        // Measures samples 4096 to 12287 only, so that the start, where the filters still settle,
        // does not count. Dividing by the input's 0.01 turns the amplitude into a gain: 0.02 gives
        // about 6 dB.
        for (const Signal& output : host::render(equalizer, host::makeSine(16384, hertz, 0.01f)).channels)
            gains.push_back(toDecibels(measureAmplitude(std::span(output).subspan(4096, 8192), hertz / kRate) / 0.01));
        return gains;
    }

    /// The decibels at which the white line passes that frequency.
    double readCurve(const Picture& picture, float hertz) const {
        const int x = onScreen(hertz).x;
        // The lesser of red and blue is high for white but low for a yellow or a blue line.
        const auto whiteness = [&](int y) { return std::min(red(picture.at(x, y)), blue(picture.at(x, y))); };
        int row = screen.top;
        for (int y = screen.top; y < screen.bottom - 20; ++y) row = whiteness(y) > whiteness(row) ? y : row;
        // Undoes onScreen, so range must be the one on display: with 12 dB and a half height of
        // 100, a row 75 above the centre means 9 dB.
        return static_cast<double>(screen.getCenter().y - row) * range / (screen.getHeight() / 2);
    }

    /// Plays the sound over and over until the window shows what is wanted.
    bool playUntil(const host::Audio& sound, const std::function<bool(const Picture&)>& isShown) {
        return waitFor([&] {
            host::process(equalizer, sound);
            return isShown(look());
        });
    }
};

TEST_F(User, DragsAHandleAndHearsTheCurveThatIsDrawn) {
    showRange(12);
    user.drag(onScreen(kBand3), onScreen(2500, 9));
    // The band below keeps its 267 Hz, which is where the second drag picks it up.
    EXPECT_NEAR(read("Freq 1.3"), 267, 1);
    EXPECT_NEAR(read("Freq 1.4"), 2500, 25);
    EXPECT_THAT(hear(2500), ElementsAre(DoubleNear(9, 0.15), DoubleNear(9, 0.15)));

    user.drag(onScreen(267), onScreen(300, -6));
    user.leave();
    const Picture picture = look();
    // The curve is read between and beside the handles and held against the sound, so a curve
    // drawn from other values than those heard fails.
    for (const float hertz : {200.0f, 400.0f, 1000.0f, 1800.0f, 3500.0f, 9000.0f})
        EXPECT_NEAR(readCurve(picture, hertz), hear(hertz)[0], 0.25) << hertz << " Hz";
}

TEST_F(User, ADragReachesTheHostBetweenABeginAndAnEndForEachParameter) {
    std::ignore = equalizer.takeNotifications();
    user.drag(onScreen(kBand3), onScreen(1000, 2));

    std::map<int, std::string> steps;
    for (const host::Notification& call : equalizer.takeNotifications()) {
        const char step = call.opcode == HostOpcode::BeginEdit ? '(' : call.opcode == HostOpcode::EndEdit ? ')' : '.';
        // Runs of changes shrink to one dot but brackets never do: begin, 30 changes and end give
        // "(.)", while a second begin would give "((.)". The map keeps the two parameters apart,
        // as their calls may alternate.
        if (!steps[call.index].ends_with(step) || step != '.') steps[call.index] += step;
    }
    EXPECT_EQ(steps[equalizer.findParameter("Freq 1.4")], "(.)");
    EXPECT_EQ(steps[equalizer.findParameter("Gain 1.4")], "(.)");
}

TEST_F(User, SetsTheWidthSwitchesAndResetsABandAtItsHandle) {
    showRange(12);
    const Point handle = onScreen(1000, 6);
    user.drag(onScreen(kBand3), handle);
    user.turnWheel(handle, 5);
    EXPECT_NEAR(equalizer.getParameter("Q 1.4"), 0.65f, 0.001f);
    user.drag(handle, handle + Point(30, 20), Modifier::Alt);
    user.drag(handle, handle + Point(30, 20), {}, host::Button::Right);
    // The Alt drag and the right-button drag both change the width, 0.2 together, and leave the
    // frequency and the other channel alone.
    EXPECT_NEAR(equalizer.getParameter("Q 1.4"), 0.85f, 0.001f);
    EXPECT_EQ(equalizer.getParameter("Q 2.4"), 0.5f);
    EXPECT_NEAR(read("Freq 1.4"), 1000, 10);

    // Shift makes the press a switch even if the mouse moves a little: the band goes off instead
    // of being dragged, and keeps its 6 dB for the next click.
    user.drag(handle, handle + Point(3, 3), Modifier::Shift);
    EXPECT_NEAR(hear(1000)[0], 0, 0.01);
    user.click(handle, Modifier::Shift);
    EXPECT_NEAR(hear(1000)[0], 6, 0.2);

    user.click(handle, Modifier::Control);
    EXPECT_THAT((std::vector{read("Freq 1.4"), read("Gain 1.4"), read("Q 1.4")}), ElementsAre(632, 0, 1));
}

TEST_F(User, DragsAnEdgeFilterOnAndSteeper) {
    // The way across sets the frequency and the way down the slope: 40 pixels give 12 and 150 give
    // 48. The second drag starts at the 0 dB line, since the handle stays there.
    user.drag(onScreen(static_cast<float>(read("Freq 1.1"))), onScreen(200) + Point(0, 40));
    EXPECT_EQ(equalizer.getParameter("On 1.1"), 1.0f);
    EXPECT_EQ(read("LC Slp 1"), 12);
    user.drag(onScreen(200), onScreen(200) + Point(0, 150));
    EXPECT_EQ(read("LC Slp 1"), 48);
    EXPECT_NEAR(hear(200)[0], -3, 1);
}

TEST_F(User, ZoomsAndPansToBothEndsAndReturnsWithACtrlClick) {
    const Point free = onScreen(470, 2);
    const auto whole = crop(look(), screen);
    const auto dragScreen = [&](Point travel) {
        const auto before = crop(look(), screen);
        user.press(free);
        for (int step = 1; step <= 100; ++step) user.moveTo(free + travel * (static_cast<float>(step) / 100));
        user.release(free + travel);
        user.leave();
        EXPECT_NE(crop(look(), screen), before);
    };
    dragScreen({0, 400});  // As far as it zooms: an octave.
    // Far more than the axis needs, so this drag ends at a stop; the next goes twice as far to
    // reach the other end.
    dragScreen({6000, 0});
    dragScreen({-12000, 0});

    // On free ground a Ctrl-click resets the view, whereas on a handle it resets the band.
    user.click(free, Modifier::Control);
    user.leave();
    EXPECT_TRUE(crop(look(), screen) == whole);
}

TEST_F(User, EditsTheSecondChannelAloneAndShowsBoth) {
    showRange(12);
    chooseFromBackground("Channel Mode > Left/Right");
    clickButton("EditChannel", 1);
    user.drag(onScreen(kBand3), onScreen(1000, -9));
    EXPECT_THAT(hear(1000), ElementsAre(DoubleNear(0, 0.01), DoubleNear(-9, 0.15)));

    // The first channel's curves are flat, so any yellow here is the second's.
    const auto isSecondShown = [&] {
        // The spot lies between the 0 dB line and the curve near its -9 dB dip, so it takes on the
        // colour of the channel that is drawn there.
        const std::uint32_t pixel = look().at(onScreen(1050).x, onScreen(1050, -4).y);
        return red(pixel) > blue(pixel) + 20;
    };
    EXPECT_TRUE(isSecondShown());
    clickButton("EditChannel", 0);
    EXPECT_FALSE(isSecondShown());
    clickButton("DisplayAllChannels");
    EXPECT_TRUE(isSecondShown());
    // The second channel is shown but not edited, so the click on its handle must not switch its
    // band off.
    user.click(onScreen(1000, -9), Modifier::Shift);
    EXPECT_EQ(equalizer.getParameter("On 2.4"), 1.0f);

    // The tone is the same on both inputs, so it has no side.
    chooseFrom(centerOf("PopupMenu", "ChannelMode"), "Mid/Side ");
    EXPECT_THAT(hear(1000), testing::Each(DoubleNear(0, 0.01)));
    chooseFromBackground("Channel Mode > Stereo");
    EXPECT_FALSE(isSecondShown());
}

TEST_F(User, CopiesEitherChannelToTheOtherAndTheProjectKeepsIt) {
    const auto valuesOf = [](const Equalizer& instance, const std::string& channel) {
        std::vector<float> values;
        for (const std::string name : {"AutoGn ", "Dyn On ", "DynInv ", "LC Slp "})
            values.push_back(instance.getParameter(name + channel));
        values.push_back(instance.getParameter("Gain " + channel + ".4"));
        return values;
    };
    chooseFromBackground("Channel Mode > Mid/Side");
    for (const auto& [from, to, entry] : {std::tuple("1", "2", "Copy M to S"), std::tuple("2", "1", "Copy S to M")}) {
        // Flipping makes the source differ from the target in each round, also in the second, when
        // the first copy has made the channels equal. The gain is 1 dB and then 2 dB for the same
        // reason.
        for (const std::string name : {"AutoGn ", "Dyn On ", "DynInv ", "LC Slp "})
            equalizer.setParameter(name + from, 1.0f - equalizer.getParameter(name + from));
        equalizer.setDecibels(std::string("Gain ") + from + ".4", std::stod(from), 48);
        const auto wanted = valuesOf(equalizer, from);

        chooseFromBackground(entry);
        // Guards against a copy in the wrong direction, which would also leave both channels
        // equal.
        EXPECT_EQ(valuesOf(equalizer, from), wanted);
        EXPECT_EQ(valuesOf(equalizer, to), wanted);
    }
    chooseFromBackground("Invert dynamic cuts");
    chooseFromBackground("Cut character > Soft");
    EXPECT_THAT((std::vector{read("DynInv 1"), read("DynInv 2"), read("Cut Char")}), ElementsAre(0, 0, 100));

    Equalizer reopened(product);
    ASSERT_TRUE(reopened.setChunk(host::Chunk::Bank, equalizer.getChunk(host::Chunk::Bank)));
    EXPECT_THAT(reopened.getParameters(), testing::Pointwise(testing::FloatNear(1e-6f), equalizer.getParameters()));
}

TEST_F(User, TurnsAKnobForBothChannelsWithAltAndForAllBandsWithShiftToo) {
    chooseFromBackground("Channel Mode > Left/Right");
    const Point knob = centerOf("Knob", "Gain", 2);
    user.drag(knob, knob + Point(0, -56), Modifier::Alt);
    EXPECT_THAT((std::vector{read("Gain 1.3"), read("Gain 2.3"), read("Gain 1.4")}), ElementsAre(6, 6, 0));
    // With Shift the same travel adds 1.2 dB instead of 6. The other bands take the knob's value,
    // not its change, so they too read 7.2.
    user.drag(knob, knob + Point(0, -56), {Modifier::Alt, Modifier::Shift});
    for (const char* name : {"Gain 1.2", "Gain 1.3", "Gain 2.6"}) EXPECT_EQ(read(name), 7.2) << name;
}

TEST_F(User, SwitchesOnWhatTheyTouch) {
    for (const auto& [knob, clone, name] :
         {std::tuple("Frequency", 6, "On 1.7"), std::tuple("DynamicEQRate", 0, "Dyn On 1"),
          std::tuple("HarmDistWarmth", 0, "Dist On")}) {
        ASSERT_EQ(equalizer.getParameter(name), 0.0f);
        user.turnWheel(centerOf("Knob", knob, clone), 1);
        EXPECT_EQ(equalizer.getParameter(name), 1.0f) << name;
    }
    clickButton("HarmDistEnabled");
    EXPECT_EQ(equalizer.getParameter("Dist On"), 0.0f);
}

TEST_F(User, PicksAPresetAndComparesItWithBypass) {
    showRange(12);
    chooseFrom(centerOf("PresetsMenu"), "Vocals > Vocal Presence");
    EXPECT_EQ(equalizer.getProgramName(), "Vocal Presence");
    const double gain = hear(2500)[0];
    EXPECT_GT(gain, 2);
    const Picture active = look();
    EXPECT_NEAR(readCurve(active, 2500), gain, 0.25);

    clickButton("Bypass");
    // The first sound after the click is thrown away, so that the change to bypass is over before
    // the measurement.
    std::ignore = hear(2500);
    EXPECT_NEAR(hear(2500)[0], 0, 0.01);
    const Point onLine = onScreen(2500, static_cast<float>(readCurve(active, 2500)));
    EXPECT_LT(red(look().at(onLine.x, onLine.y)), red(active.at(onLine.x, onLine.y)) * 0.6);
}

TEST_F(User, SeesOneClippedSampleLightTheLampAndClearsIt) {
    const Point lamp = centerOf("LEDOver", "InputLevel");
    const auto isLit = [&] { return red(look().at(lamp.x, lamp.y)) > 200; };
    chooseFromBackground("Overload indicator > Infinite");
    host::Audio sound = host::makeSine(4096, 1000, 0.95f);
    host::process(equalizer, sound);
    EXPECT_FALSE(isLit());

    // A single sample at full scale, negative and in the second channel alone, is enough. With
    // Infinite the lamp stays lit until the click.
    sound.channels[1][2000] = -1.0f;
    host::process(equalizer, sound);
    EXPECT_TRUE(isLit());
    user.click(lamp);
    EXPECT_FALSE(isLit());
}

TEST_F(User, SeesAToneAtItsFrequencyAndOnItsMeter) {
    const int row = skin.find("SpectrumAnalyzer").top + 30;
    for (const float hertz : {100.0f, 1000.0f, 7000.0f}) {
        host::Audio sound = host::makeSine(8192, hertz, 0.5f);
        // Silence on the left lets the meters show that the channels are not mixed up.
        std::ranges::fill(sound.channels[0], 0.0f);
        EXPECT_TRUE(playUntil(sound,
                              [&](const Picture& picture) {
                                  // Only the loudest bars reach this row, and only a level is this bright, not a held
                                  // peak.
                                  std::vector<int> columns;
                                  for (int x = screen.left; x < screen.right; ++x)
                                      if (const auto pixel = picture.at(x, row); blue(pixel) > red(pixel) + 24)
                                          columns.push_back(x);
                                  // The second channel's meter stands one width to the right of
                                  // the first, so the same spot is dark in one and bright in the
                                  // other.
                                  const Rect meter = skin.find("VUMeter", "InputLevel");
                                  const Point left(meter.left + 2, meter.bottom - 10);
                                  return !columns.empty() &&
                                         std::abs((columns.front() + columns.back()) / 2 - onScreen(hertz).x) <= 6 &&
                                         blue(picture.at(left.x, left.y)) < 50 &&
                                         blue(picture.at(left.x + meter.getWidth(), left.y)) > 150;
                              }))
            << hertz << " Hz";
    }
}

TEST_F(User, OpensAndClosesTheAboutScreenAgainAndAgain) {
    const Point knob = centerOf("Knob", "Gain", 1);
    const std::uint32_t plain = look().at(knob.x, knob.y);
    for (int round = 0; round < 2; ++round) {
        clickButton("ShowAbout");
        EXPECT_TRUE(waitFor([&] { return look().at(knob.x, knob.y) != plain; }));
        user.click(knob);
        EXPECT_EQ(look().at(knob.x, knob.y), plain);
    }
}

TEST_F(User, WorksWhileAudioPlaysAndTheHostAutomatesAndSeesNothingStaleAfterwards) {
    clickButton("ShowSpectrum");
    clickButton("ShowDynamicCurve");
    {
        // Declared before the thread, so it ends after it: the thread is told to stop and joined
        // first, then the playback ends, and both are over before the pictures are compared.
        const host::Playback playback(equalizer, host::makePinkNoise(44100));
        const std::jthread automation([&](const std::stop_token& stop) {
            for (int step = 0; !stop.stop_requested(); ++step) {
                equalizer.setParameter(step % equalizer.getParameterCount(), static_cast<float>(step % 7) / 6);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // Nothing is asserted in the rounds, as automation may move the band away from under the
        // mouse; they only have to run through.
        for (int round = 0; round < 10; ++round) {
            user.drag(onScreen(kBand3), onScreen(1000, 1));
            user.waitForTicks(2);
        }
    }
    user.click(onScreen(15, 2.9f), Modifier::Control);
    user.leave();
    user.waitForTicks();
    // The picture made up of partial repaints must equal the one after the whole window has been
    // invalidated, or something stale was left.
    const auto patched = crop(look(), screen);
    InvalidateRect(user.getEditor(), nullptr, FALSE);
    EXPECT_TRUE(crop(look(), screen) == patched);
}

}  // namespace
}  // namespace ZVK::test
