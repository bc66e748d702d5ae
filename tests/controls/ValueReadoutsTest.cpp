/*
 * Checks what lamps, value texts and the version text show for a parameter, by the text they
 * report and by the pixels they leave on a black window. getInk() turns a picture into the box
 * around the drawn text, from which the tests judge alignment and width without knowing the font.
 */
#include "WidgetTest.h"
#include "controls/displays/ControlValueText.h"
#include "controls/displays/ControlVersionInfo.h"

namespace velk::test {
namespace {

class ValueReadouts : public WidgetTest {
protected:
    /// The rectangle around all that is not black.
    Rect getInk() {
        const host::Picture picture = user->capture();
        // Starts out empty, and an empty rectangle adds nothing to a union, so the result does not
        // reach to the window's corner. A black picture gives an empty one.
        Rect ink;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.at(x, y) != 0) ink = ink.getUnion({x, y, 1, 1});
            }
        }
        return ink;
    }
};

TEST_F(ValueReadouts, ALampIsLitAtItsValueFromTheStart) {
    addStrip("lamp", 2);
    show(R"(class="LED" parameter="Level" handle="lamp" valueon="0.5")");
    // Level starts at 0.5, the lamp's value, so it must be lit before any change arrives.
    EXPECT_EQ(getFrameAt(), 1);
    // The match has a small tolerance: 0.0005 off still counts, 0.002 off does not.
    for (const auto& [value, frame] : {std::pair(0.502f, 0), {0.5005f, 1}, {0.0f, 0}}) {
        set("Level", value);
        EXPECT_EQ(getFrameAt(), frame) << value;
    }
}

TEST_F(ValueReadouts, AValueTextFollowsItsParameterOnTheSideTheSkinSays) {
    const std::string keys = R"(class="TextValue" parameter="Level" width="200" height="20" textcolor="#ffffff" )";
    const auto& text = show<ControlValueText>(keys + R"(prefix="Level: " postfix=" %")");
    EXPECT_EQ(text.getText(), "Level: 50 %");
    const Rect before = getInk();
    // The widget spans x 100 to 300, and without a key the text starts at its left edge.
    EXPECT_LT(before.left, 105);
    set("Level", 1.0f);
    EXPECT_GT(getInk().right, before.right);

    show(keys + R"(align="right")");
    EXPECT_GT(getInk().right, 295);
    show(keys + R"(align="center")");
    EXPECT_NEAR(getInk().getCenter().x, 200, 3);
}

TEST_F(ValueReadouts, ABitmapFontOfOneCaseStillSpellsTheText) {
    const auto paint = [](Point p) { return Pixel{p.y < 10 ? 0xFF800000 : 0xFF000080}; };
    for (const std::string letters : {"al", "AL"}) {
        // Two frames of 10 by 10, red for the a and blue for the l.
        addBitmap("font" + letters + letters, {10, 20}, paint, R"(frames="2" alphabet=")" + letters + '"');
        show(R"(class="TextValue" parameter="Band" postfix="a" width="200" height="20" alphabet="font)" + letters +
             letters + '"');
        // The text is "Low" with an a behind it. L and a are found whatever the case of the
        // alphabet; o and w have no glyph and take no room, which leaves 20 pixels.
        EXPECT_EQ(getInk(), Rect(100, 150, 20, 10)) << letters;
        // The first glyph is the blue one, so the L was matched to the second frame.
        EXPECT_EQ(user->getPixel({105, 155}), 0x00007Fu) << letters;
    }
}

TEST_F(ValueReadouts, TheVersionGivesWayToTheSkinsCreditWhileItsParameterIsOn) {
    const PluginInfo& info = Mission::getPluginInfo();
    const std::string product = info.getProductName() + " " + info.getVersionString() + ".";
    EXPECT_EQ(show<ControlText>(R"(class="VersionInfo")").getText(), product);

    const auto& version = show<ControlText>(R"(class="VersionInfo" parameter="Power")");
    for (const bool on : {true, false}) {
        set("Power", on ? 1.0f : 0.0f);
        // The change comes as from a host, and the control takes it up at the tick.
        user->tick();
        EXPECT_EQ(version.getText(), on ? info.getSkinInfo() : product);
    }
}

}  // namespace
}  // namespace velk::test
