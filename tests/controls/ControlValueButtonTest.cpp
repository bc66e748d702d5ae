/*
 * Checks a button that switches a parameter: when a click counts, what the skin's keys make of it,
 * and which image is drawn while it is held, hovered or blinking. The fixture supplies strips of
 * two and four frames, and getFrameAt() tells which one is on screen, with fractions during a
 * fade. Time moves only as far as advance() takes it, which lets fades and blinking be checked at
 * exact moments.
 */
#include "controls/buttons/ControlValueButton.h"

#include "WidgetTest.h"

namespace velk::test {
namespace {

using testing::HasSubstr;

// The frames of a four-frame handle.
constexpr int kOff = 0;
constexpr int kHover = 1;
constexpr int kOn = 2;
constexpr int kBlink = 3;

// Registers both strips before a test opens a skin that names them, and binds the button to Power.
class ValueButton : public WidgetTest {
protected:
    ValueButton() {
        addStrip("two", 2);
        addStrip("four", 4);
    }

    Control& showButton(const std::string& keys) { return show(R"(class="Button" parameter="Power" )" + keys); }
};

TEST_F(ValueButton, ItTogglesOnAReleaseOverItAndShowsWhatIsToCome) {
    showButton(R"(handle="two")");
    user->press(kInside);
    // While held, the button already shows the state that a release would bring. Leaving it takes
    // the preview back, and the value itself waits for the release.
    EXPECT_EQ(getFrameAt(), 1);
    user->moveTo(kOutside);
    EXPECT_EQ(getFrameAt(), 0);
    user->release(kOutside);
    EXPECT_EQ(get("Power"), 0.0f);

    // Drops the edits noted so far, so the comparison below sees only this click. Leaving and
    // coming back must still make one gesture.
    std::ignore = user->takeEdits();
    user->press(kInside);
    user->moveTo(kOutside);
    user->moveTo(kInside);
    user->release(kInside);
    EXPECT_EQ(get("Power"), 1.0f);
    EXPECT_EQ(getFrameAt(), 1);
    EXPECT_EQ(user->takeEdits(), gestureOn("Power"));
}

TEST_F(ValueButton, TheSkinChoosesWhatAClickDoes) {
    struct Case {
        const char* key;
        float before, held, after;
    };
    // The columns are the value before, while held and after. A pushbutton is inverted only while
    // held, whichever value it starts from; "stayon" can switch on but not off.
    for (const auto& [key, before, held, after] :
         {Case{"pushbutton", 0, 1, 0}, Case{"pushbutton", 1, 0, 1}, Case{"latchbutton", 0, 0, 0},
          Case{"stayon", 0, 0, 1}, Case{"stayon", 1, 1, 1}, Case{"autoreset", 0, 0, 0}}) {
        showButton(formatString(R"(handle="two" %s="true")", key));
        set("Power", before);
        user->press(kInside);
        EXPECT_EQ(get("Power"), held) << key << " from " << before;
        user->release(kInside);
        EXPECT_EQ(get("Power"), after) << key << " from " << before;
    }
}

TEST_F(ValueButton, AReleaseWithoutItsPressChangesNothing) {
    for (const char* key : {"pushbutton", "autoreset"}) {
        Control& button = showButton(formatString(R"(handle="two" %s="true")", key));
        set("Power", 1.0f);
        // These two kinds change the value when the button goes up, so a stray release, here of
        // the right button, must not be taken for the end of a press.
        button.receive(WindowMessage(nullptr, WindowCode::RightUp));
        EXPECT_EQ(get("Power"), 1.0f) << key;
    }
}

TEST_F(ValueButton, ClosingTheEditorUnderAPressIsNoClick) {
    showButton(R"(handle="two")");
    user->press(kInside);
    // The release never reaches the button, so the press is dropped and the reopened editor shows
    // it as off.
    editor().close();
    user->reopen();
    EXPECT_EQ(get("Power"), 0.0f);
    EXPECT_EQ(getFrameAt(), 0);
}

TEST_F(ValueButton, AValueInBetweenCountsAsTheNearerOneUnlessOffIsZero) {
    const auto getStates = [this](const std::string& keys) {
        show(R"(class="Button" parameter="Count" handle="two" )" + keys);
        std::string states;
        for (long value = 0; value <= 4; ++value) {
            // Sets whole numbers directly, so that no rounding of a normalized value blurs which
            // number is tested.
            parameter<ParameterValue<long>>("Count").setValue(value, Source::Host);
            states += getFrameAt() == 1 ? '1' : '0';
        }
        return states;
    };
    // With off at 1 and on at 3, a value of 2 is equally near to both and counts as on. With off
    // left at 0 only the exact on value lights the button, and without either key that is the
    // maximum, 4.
    EXPECT_EQ(getStates(R"(off="1" on="3")"), "00111");
    EXPECT_EQ(getStates(R"(on="3")"), "00010");
    EXPECT_EQ(getStates(""), "00001");
}

TEST_F(ValueButton, TheHoverImageFadesInQuicklyAndOutSlowlyInClonesToo) {
    Control& button = showButton(R"(handle="four")");
    // The clone needs a fade of its own, so the same steps are run over it 100 pixels to the
    // right.
    editor().cloneControl(&button)->moveBy({100, 0});
    for (const Point point : {kInside, kInside + Point(100, 0)}) {
        user->moveTo(point);
        user->advance(125);
        // Half of the 250 ms fade-in gives an even mix of frames 0 and 1.
        EXPECT_EQ(getFrameAt(point), 0.5);
        user->advance(125);
        EXPECT_EQ(getFrameAt(point), kHover);
        user->moveTo(kOutside);
        user->advance(750);
        // Fading out takes 1000 ms, so a quarter of the hover image is left after 750.
        EXPECT_EQ(getFrameAt(point), 0.25);
        user->advance(250);
        EXPECT_EQ(getFrameAt(point), kOff);
    }
}

TEST_F(ValueButton, ItBlinksOnceTheUserHasSwitchedItOn) {
    // The pointer stays over the button after the click, and focuswhenoff="false" is what keeps
    // the hover image away once it is off again.
    showButton(R"(handle="four" blink="true" blinkfreq="2" focuswhenoff="false")");
    set("Power", 1.0f);
    EXPECT_EQ(getFrameAt(), kOn);
    set("Power", 0.0f);

    user->click(kInside);
    // A rate of 2 changes the image every 500 ms, beginning with the blink image right at the
    // click.
    for (const int frame : {kBlink, kOn, kBlink}) {
        EXPECT_EQ(getFrameAt(), frame);
        user->advance(500);
    }
    set("Power", 0.0f);
    EXPECT_EQ(getFrameAt(), kOff);
    set("Power", 1.0f);
    user->advance(500);
    // Switched on by the host, it stays steady: the blinking started by the click must not carry
    // over.
    EXPECT_EQ(getFrameAt(), kOn);
}

TEST_F(ValueButton, ABlinkRateOfZeroIsIgnoredAndLogged) {
    showButton(R"(handle="four" blink="true" blinkfreq="0")");
    user->click(kInside);
    // With the zero ignored, the image changes once a second: still the blink image at 950 ms, the
    // plain one at 1000.
    user->advance(950);
    EXPECT_EQ(getFrameAt(), kBlink);
    user->advance(50);
    EXPECT_EQ(getFrameAt(), kOn);
    EXPECT_THAT(installation.readLog(), HasSubstr("ignoring blinkfreq"));
}

TEST_F(ValueButton, ItCanBeDrawnFromSeparateImagesOrFromNone) {
    addBitmap("red", {20, 20}, [](Point) { return Pixel{0xFF800000}; });
    addBitmap("blue", {20, 20}, [](Point) { return Pixel{0xFF000080}; });
    struct Case {
        const char* keys;
        std::uint32_t released, pressed;
    };
    for (const auto& [keys, released, pressed] :
         {Case{R"(off="red" on="blue")", 0x7F0000, 0x00007F}, Case{R"(up="red" down="blue")", 0x7F0000, 0x00007F},
          Case{R"(up="two" down="two")", 0x1F0000, 0x3F0000},
          Case{R"(handle="red" pushbutton="true")", 0xFFFFFF, 0xFF7F00}}) {
        set("Power", 0.0f);
        // No case names a width or height, so the size has to come from whichever images the keys
        // give.
        EXPECT_EQ(showButton(keys).getLocalRect(), Rect(0, 0, 20, 20)) << keys;
        // Lies near the top edge, to read the image there and not the text.
        const Point besideLabel(110, 152);
        EXPECT_EQ(user->getPixel(besideLabel), released) << keys;
        user->press(kInside);
        EXPECT_EQ(user->getPixel(besideLabel), pressed) << keys;
    }
}

}  // namespace
}  // namespace velk::test
