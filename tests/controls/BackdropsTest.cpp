/*
 * Shows a bitmap and a background in an editor and checks them by the pixels drawn. The bitmap is
 * driven by two switches, the background by its popup menu.
 */
#include "WidgetTest.h"

namespace velk::test {
namespace {

using testing::ElementsAre;

class Backdrops : public WidgetTest {
protected:
    void addPlain(const std::string& id, Pixel color) {
        addBitmap(id, {30, 20}, [color](Point) { return color; });
    }
};

TEST_F(Backdrops, ABitmapShowsTheOverlayOfTheSwitchTurnedOnLast) {
    startPlugin(R"(<A class="ParameterValue" type="bool" name="A" value="false"/>
                   <B class="ParameterValue" type="bool" name="B" value="false"/>)");
    addPlain("blue", 0xFF0000FF);
    addPlain("red", 0xFFFF0000);
    addPlain("green", 0xFF00FF00);
    const Control& bitmap =
        show(R"(class="Bitmap" handle="blue")",
             R"(<bitmaps><string value="red" display="A"/><string value="green" display="B"/></bitmaps>)");
    // No width or height is given, so the control takes the size of its bitmap.
    EXPECT_EQ(bitmap.getLocalRect(), Rect(0, 0, 30, 20));

    std::vector<std::uint32_t> seen;
    for (const auto& [name, on] : {std::pair("A", 1), std::pair("B", 1), std::pair("A", 0), std::pair("B", 0)}) {
        set(name, static_cast<float>(on));
        seen.push_back(user->getPixel(kInside));
    }
    // A on shows red, then B on covers it with green. Turning A off changes nothing, as B is still
    // on, and with both off the blue handle is back.
    EXPECT_THAT(seen, ElementsAre(0xFE0000, 0x00FE00, 0x00FE00, 0x0000FE));
}

TEST_F(Backdrops, TheBackgroundsMenuSwitchesTooltipsAndSkins) {
    addPlain("paper", 0xFF0000FF);
    show(R"(class="Background" handle="paper")");
    // The choice is prepared before the click that opens the menu. getMenu() lists the entries as
    // they were at opening, so the tick is still there although the tooltips are off afterwards.
    popups.choose("Show tooltips");
    user->click(kInside, {}, host::Button::Right);
    EXPECT_THAT(popups.getMenu(), ElementsAre("Show tooltips [x]"));
    EXPECT_FALSE(editor().getShowTooltips());

    // The skin is written only now, so the first menu had no Skins entries and the second has
    // them. Its image has the name of the blue one and replaces it.
    installation.writeResource("Skins/Ruby/paper.png", makePng({30, 20}, [](Point) { return Pixel{0xFFFF0000}; }));
    popups.choose("Skins > Ruby");
    user->click(kInside, {}, host::Button::Right);
    EXPECT_THAT(popups.getMenu(),
                ElementsAre("Show tooltips", "-", "Skins", "Skins > default [x]", "Skins > -", "Skins > Ruby"));
    EXPECT_EQ(user->getPixel(kInside), 0xFE0000);
}

}  // namespace
}  // namespace velk::test
