/*
 * Drives a knob with simulated mouse input and scripted menu choices, then reads the outcome from
 * the parameter, the picture or the log. The fixture shows a knob, picks a drag mode from its menu
 * and leaves the left button down, so the moves that follow belong to one drag. Values run from 0
 * to 1 and angles clockwise from straight up, with 0 at -135 degrees and 1 at 135 unless the skin
 * sets its own angles.
 */
#include "controls/faders/ControlValueKnob.h"

#include "WidgetTest.h"
#include "params/MidiMapper.h"

#include <numbers>

namespace velk::test {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr Point kCenter{120, 170};
constexpr float kTolerance = 0.003f;

/// Degrees clockwise from straight up, far enough out for whole pixels to be precise.
Point around(double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return kCenter + Point(std::lround(1000.0 * std::sin(radians)), std::lround(-1000.0 * std::cos(radians)));
}

class Knob : public WidgetTest {
protected:
    void showKnob(const std::string& mode, const std::string& keys = {}) {
        show(R"(class="Knob" parameter="Level" width="40" height="40" )" + keys);
        choose("Knob Mode > " + mode);
        // The button stays down, 10 pixels straight above the centre, so relative drags count from
        // an angle of 0.
        user->press(kCenter - Point(0, 10));
    }

    // The answer has to be set before the right click, because the menu opens during that click.
    void choose(const std::string& path) {
        popups.choose(path);
        user->click(kCenter, {}, host::Button::Right);
    }

    float getValueAt(Point point) {
        user->moveTo(point);
        return get("Level");
    }
};

TEST_F(Knob, ItShowsTheNearestFrameAndIsHitWhereThatIsOpaque) {
    addStrip("strip", 6);
    show(R"(class="Knob" parameter="Level" handle="strip")");
    // Six frames give the index round(value * 5): 0.29 makes 1.45 and frame 1, 0.31 makes 1.55 and
    // frame 2.
    for (const auto& [value, frame] : {std::pair(0.0f, 0), {0.29f, 1}, {0.31f, 2}, {1.0f, 5}}) {
        set("Level", value);
        EXPECT_EQ(getFrameAt(), frame) << value;
    }

    addBitmap("disc", {50, 50}, [](Point p) { return Pixel{p.distance({25, 25}) < 20 ? 0xFFFFFFFF : 0}; });
    const Control& large = show(R"(class="Knob" parameter="Level" handle="disc")");
    EXPECT_EQ(large.getLocalRect(), Rect(0, 0, 50, 50));
    EXPECT_TRUE(large.contains({40, 25}));
    EXPECT_FALSE(large.contains({3, 3}));
}

TEST_F(Knob, WithoutAFilmstripAPointerSweepsThreeQuartersOfACircle) {
    show(R"(class="Knob" parameter="Level" width="40" height="40" background="#ffffff")");
    const auto isDarkNear = [this](Point offset) {
        const host::Picture picture = user->capture();
        const Point p = kCenter + offset;
        // The line may fall a pixel to either side, so the darkest of three neighbours counts;
        // below 0xC00000 the red part is under 0xC0.
        return std::min({picture.at(p.x - 1, p.y), picture.at(p.x, p.y), picture.at(p.x + 1, p.y)}) < 0xC00000;
    };
    for (const auto& [value, tip] : {std::pair(0.0f, Point(-8, 8)), {0.5f, {0, -12}}, {1.0f, {8, 8}}}) {
        EXPECT_EQ(isDarkNear(tip), value == get("Level")) << value;
        set("Level", value);
        EXPECT_TRUE(isDarkNear(tip)) << value;
    }
    EXPECT_FALSE(isDarkNear({0, 15})) << "the arc is open at the bottom";
}

TEST_F(Knob, ACircularDragPointsAtTheValue) {
    showKnob("Circular", R"(minangle="-150" maxangle="150")");
    // The sweep is 300 degrees from -150, so 90 gives 240 / 300 = 0.8 and -45 gives 105 / 300 =
    // 0.35.
    EXPECT_NEAR(getValueAt(around(90)), 0.8f, kTolerance);
    EXPECT_NEAR(getValueAt(kCenter), 0.8f, kTolerance) << "the centre has no angle";
    EXPECT_NEAR(getValueAt(around(-45)), 0.35f, kTolerance);
    // This angle lies in the gap at the bottom, nearer the minimum, and is held at that end.
    EXPECT_EQ(getValueAt(around(-170)), 0.0f);
    user->release(around(-170));
    EXPECT_EQ(user->takeEdits(), gestureOn("Level"));
}

TEST_F(Knob, ARelativeDragTurnsFromThePressAndOnAcrossTheBottom) {
    set("Level", 0.1f);
    showKnob("Circular Relative");
    EXPECT_NEAR(getValueAt(around(15)), 0.1f, kTolerance);
    // The first 16.2 degrees, 0.06 of the 270 degree sweep, do nothing: (135 - 16.2) / 270 = 0.44
    // on top of 0.1. At 216 the turn has passed the bottom and still adds up, to 0.84.
    EXPECT_NEAR(getValueAt(around(135)), 0.54f, kTolerance);
    EXPECT_NEAR(getValueAt(around(216)), 0.84f, kTolerance);
    EXPECT_NEAR(getValueAt(around(135)), 0.54f, kTolerance);
    EXPECT_NEAR(getValueAt(around(0)), 0.1f, kTolerance);
}

TEST_F(Knob, ARelativeDragRestsOnTheDetent) {
    set("Level", 0.2f);
    showKnob("Circular Relative", R"(detent="0")");
    // Without the detent this would be 0.54. The detent swallows 0.06 of travel, so 135 degrees
    // gives 0.58 instead of 0.64.
    EXPECT_EQ(getValueAt(around(108)), 0.5f);
    EXPECT_NEAR(getValueAt(around(135)), 0.58f, kTolerance);
}

TEST_F(Knob, EqualAnglesAreIgnoredAndLogged) {
    showKnob("Circular", R"(minangle="20" maxangle="20")");
    // Both angles fall back to the default sweep: (67.5 + 135) / 270 = 0.75.
    EXPECT_NEAR(getValueAt(around(67.5)), 0.75f, kTolerance);
    EXPECT_THAT(installation.readLog(), HasSubstr("ignoring maxangle"));
}

TEST_F(Knob, TheModeAndMidiLearnLeaveEachOtherAlone) {
    show(R"(class="Knob" parameter="Level" width="40" height="40")");
    choose("MIDI Controllers > 7: Main Volume");
    choose("Knob Mode > Linear");
    EXPECT_EQ(plugin().getMidiController(&parameter("Level")), 7);

    choose("Knob Mode > Circular");
    choose("Forget (7: Main Volume)");
    EXPECT_THAT(popups.getMenu(), Contains("Knob Mode > Circular [x]"));
    EXPECT_EQ(editor().getKnobMode(), KnobMode::Circular);
    EXPECT_EQ(openEditor().getKnobMode(), KnobMode::Circular) << "the choice is the user's, not the editor's";
}

}  // namespace
}  // namespace velk::test
