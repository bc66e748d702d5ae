/*
 * Checks the editing behaviour that value controls share, using a knob as the specimen. Each test
 * shows a control with the skin keys it needs, sends mouse, wheel or key input, and compares the
 * normalized parameter value or the edits that reached the host. The expected numbers follow from
 * a few constants: a drag ignores its first 6 pixels and then needs 400 for the whole range, a
 * wheel notch is worth 0.025 and an arrow key 0.01. Later tests narrow the range, wrap it, reset
 * it or leave the parameter out.
 */
#include "controls/ControlValue.h"

#include "WidgetTest.h"

#include <limits>

namespace velk::test {
namespace {

using host::Modifier;
using testing::HasSubstr;

// These are the virtual key codes that Windows sends for the arrow keys.
constexpr int kArrowUp = 0x26;
constexpr int kArrowDown = 0x28;
constexpr float kTolerance = 1e-5f;

class ValueControl : public WidgetTest {
protected:
    ControlValue& showValue(const std::string& keys) { return show<ControlValue>(R"(class="Knob" )" + keys); }
};

TEST_F(ValueControl, ADragCountsFromThePressBeyondADeadZoneAlongItsLargerAxis) {
    struct Case {
        Point offset;
        bool horizontal;
        host::Modifiers modifiers;
        float change;
    };
    // Going up 106 pixels leaves 100 after the dead zone, and 100 / 400 = 0.25; Shift makes that a
    // fifth. Movement across the control's own direction needs far more: 20 pixels do nothing and
    // 64 are worth just 10. The last case would add more than 2 and stops at the end of the range.
    const Case cases[] = {
        {{0, -5}, false, {}, 0.0f},     {{0, -106}, false, {}, 0.25f},
        {{30, 106}, false, {}, -0.25f}, {{0, -106}, false, Modifier::Shift, 0.05f},
        {{20, -10}, false, {}, 0.0f},   {{20, -10}, true, {}, 0.035f},
        {{64, 0}, false, {}, 0.025f},   {{0, -1000}, false, {}, 0.5f},
    };
    ControlValue& knob = showValue(R"(parameter="Level")");
    for (const auto& [offset, horizontal, modifiers, change] : cases) {
        set("Level", 0.5f);
        knob.setFlags(ControlFlag::Horizontal, horizontal);
        user->drag(kInside, kInside + offset, modifiers);
        EXPECT_NEAR(get("Level"), 0.5f + change, kTolerance) << offset.x << ", " << offset.y;
    }
}

TEST_F(ValueControl, EveryKindOfEditReachesTheHostAsOneGesture) {
    showValue(R"(parameter="Level")");
    user->drag(kInside, kInside + Point(0, -50));
    EXPECT_EQ(user->takeEdits(), gestureOn("Level"));
    user->turnWheel(kInside, 1);
    EXPECT_EQ(user->takeEdits(), gestureOn("Level"));
    EXPECT_TRUE(user->pressKey(kArrowUp));
    EXPECT_EQ(user->takeEdits(), gestureOn("Level"));
    // A click with Control restores the default. The edits before it had brought the value to
    // 0.61, 0.635 and 0.645, so the 0.5 below can only come from this click.
    user->click(kInside, Modifier::Control);
    EXPECT_EQ(user->takeEdits(), gestureOn("Level"));
    EXPECT_EQ(get("Level"), 0.5f);
}

TEST_F(ValueControl, ADragRestsOnTheDetent) {
    showValue(R"(parameter="Level" detent="0")");
    set("Level", 0.3f);
    user->press(kInside);
    // 87 pixels would give 0.3 + 81 / 400 = 0.5025, but the detent holds the value at 0.5 for 6
    // pixels of travel, or 0.015. At 94 pixels 0.52 therefore becomes 0.505.
    for (const auto& [pixels, value] : {std::pair(76, 0.475f), {87, 0.5f}, {91, 0.5f}, {94, 0.505f}}) {
        user->moveTo(kInside - Point(0, pixels));
        EXPECT_NEAR(get("Level"), value, kTolerance) << pixels;
    }
}

TEST_F(ValueControl, TheWheelAndTheArrowsMoveAtLeastOneStep) {
    showValue(R"(parameter="Level")");
    user->turnWheel(kInside, 1);
    EXPECT_NEAR(get("Level"), 0.525f, kTolerance);
    user->pressKey(kArrowDown);
    EXPECT_NEAR(get("Level"), 0.515f, kTolerance);
    // Shift makes an arrow key ten times coarser, 0.1 instead of 0.01, whereas it makes a drag
    // finer.
    user->pressKey(kArrowUp, Modifier::Shift);
    EXPECT_NEAR(get("Level"), 0.615f, kTolerance);
    EXPECT_FALSE(user->pressKey('A'));

    showValue(R"(parameter="Band")");
    // With three choices a step is 0.5, far above the wheel's usual 0.025, so a notch must be
    // raised to a whole step or the choice would stay put.
    user->turnWheel(kInside, 1);
    EXPECT_EQ(parameter("Band").getText(), "Mid");
    user->pressKey(kArrowUp);
    EXPECT_EQ(parameter("Band").getText(), "High");

    showValue(R"(parameter="Count")");
    user->moveTo(kInside);
    EXPECT_FALSE(user->pressKey(kArrowUp)) << "keys are for automatable parameters";
}

TEST_F(ValueControl, AStepIsOneStepInAnyUnits) {
    // Eleven steps from 0 to 100 lie 10 apart. A plain notch would be worth 2.5, less than one
    // step.
    startPlugin(R"(
        <Cents class="ParameterValue" type="integer" name="Cents" minval="0" defval="0" maxval="100" scope="module">
            <steps value="11" mode="always"/></Cents>)");
    showValue(R"(parameter="Cents")");
    user->turnWheel(kInside, 1);
    EXPECT_EQ(parameter("Cents").getFloat(), 10.0f);
}

TEST_F(ValueControl, AWindowOnTheRangeIsStretchedAcrossTheControl) {
    ControlValue& knob = showValue(R"(parameter="Level" min="0.25" max="0.75")");
    set("Level", 0.9f);
    EXPECT_EQ(knob.getNormalizedValue(), 1.0f);
    set("Level", 0.375f);
    // (0.375 - 0.25) / (0.75 - 0.25) = 0.25. Values outside the window are held at its ends, both
    // when read and when set.
    EXPECT_EQ(knob.getNormalizedValue(), 0.25f);
    knob.setNormalizedValue(2.0f);
    EXPECT_EQ(get("Level"), 0.75f);
}

TEST_F(ValueControl, AnEmptyWindowIsIgnoredAndLogged) {
    // Both limits are dropped, not just the maximum: 0.5 reads back as 0.5, as it does on the full
    // range.
    EXPECT_EQ(showValue(R"(parameter="Level" min="0.3" max="0.3")").getNormalizedValue(), 0.5f);
    EXPECT_THAT(installation.readLog(), HasSubstr("ignoring max \"0.3\""));
}

TEST_F(ValueControl, OneStepBeyondAnEndWrapsToTheOther) {
    ControlValue& knob = showValue(R"(parameter="Count" wrap="true" mousedown="increment")");
    user->turnWheel(kInside, -1);
    EXPECT_EQ(get("Count"), 1.0f);
    user->click(kInside);
    EXPECT_EQ(get("Count"), 0.0f);
    user->click(kInside);
    EXPECT_EQ(get("Count"), 0.25f);

    using Limits = std::numeric_limits<float>;
    // Infinities and NaN have no fraction to wrap to, so they must leave the value as it was.
    for (const float value : {Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN()}) {
        knob.setNormalizedValue(value);
        EXPECT_EQ(get("Count"), 0.25f) << value;
    }
    // Wrapping keeps the fraction, 0.5, however large the number is. A float of this size still
    // resolves eighths, so the half is exact.
    knob.setNormalizedValue(1'250'000.5f);
    EXPECT_EQ(get("Count"), 0.5f);
}

TEST_F(ValueControl, AutoResetFollowsADragButNotAStrayRelease) {
    ControlValue& knob = showValue(R"(parameter="Level" autoreset="true")");
    user->press(kInside);
    user->moveTo(kInside - Point(0, 106));
    EXPECT_NEAR(get("Level"), 0.75f, kTolerance);
    user->release(kInside - Point(0, 106));
    EXPECT_EQ(get("Level"), 0.5f);

    set("Level", 0.75f);
    // No press came before this release, so there is no drag to end and nothing to reset.
    knob.receive(WindowMessage(nullptr, WindowCode::LeftUp));
    EXPECT_EQ(get("Level"), 0.75f);
}

TEST_F(ValueControl, WithoutAParameterItEditsAValueOfItsOwn) {
    const ControlValue& knob = showValue(R"(dragspeed="2")");
    user->drag(kInside, kInside - Point(0, 106));
    user->click(kInside, Modifier::Control);
    // With no parameter to ask, the value is read from the knob itself.
    EXPECT_NEAR(knob.getNormalizedValue(), 0.5f, kTolerance);
}

}  // namespace
}  // namespace velk::test
