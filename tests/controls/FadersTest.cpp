/*
 * Tests sliders, the ranges drawn on them and scrollbars by looking at single columns of the
 * captured picture as well as at values. The shared fixture makes plain coloured images, so the
 * rows in which a colour appears tell where a thumb or a filled part lies. The slider tests feed
 * those images to the skin and check where a press jumps, how far a drag goes and which parameter
 * takes it. The scrollbar tests put a tall list inside a smaller view and check how far it has
 * moved up.
 */
#include "WidgetTest.h"
#include "controls/faders/ControlScrollbar.h"
#include "controls/faders/ControlValueSlider.h"

namespace velk::test {
namespace {

using host::Modifier;
using testing::HasSubstr;

constexpr Point kCorner{100, 150};      // Of a widget that show() placed.
constexpr Pixel kUpperBits = 0xFCFCFC;  // Loading darkens an image by one step.
constexpr Pixel kRed = 0xFFFF0000;
constexpr Pixel kGreen = 0xFF00FF00;
constexpr Pixel kBlue = 0xFF0000FF;

/// From the first row to one past the last.
using Rows = std::pair<int, int>;

class Faders : public WidgetTest {
protected:
    void addBox(const std::string& id, Point size, Pixel color, const std::string& keys = {}) {
        addBitmap(
            id, size, [color](Point) { return color; }, keys);
    }

    /// Where a column of the widget has that colour.
    Rows findRows(int x, Pixel color) {
        const host::Picture picture = user->capture();
        Rows rows;
        for (int y = kCorner.y; y < picture.height; ++y) {
            if ((picture.at(kCorner.x + x, y) & kUpperBits) != (color & kUpperBits)) continue;
            // A found range ends at 1 or later, so it differs from the empty pair even when it
            // starts in row 0.
            rows = {rows == Rows() ? y - kCorner.y : rows.first, y - kCorner.y + 1};
        }
        return rows;
    }
};

class Slider : public Faders {
protected:
    Slider() {
        addBox("track", {200, 20}, kBlue);
        addBox("upright", {20, 100}, kBlue);
        addBox("thumb", {20, 20}, kRed);
        // Two frames of 100 rows, one above the other: blue is the empty bar and green the full
        // one.
        addBitmap(
            "bar", {20, 200}, [](Point p) { return p.y < 100 ? kBlue : kGreen; }, R"(frames="2" usealpha="false")");
    }

    ControlValueSlider& showSlider(const std::string& keys, const std::string& children = {}) {
        return show<ControlValueSlider>(R"(class="Slider" parameter="Level" )" + keys,
                                        "<controls>" + children + "</controls>");
    }
};

TEST_F(Slider, WithoutPicturesItIsABarOfADefaultSize) {
    EXPECT_EQ(showSlider("").getLocalRect(), Rect(0, 0, 100, 12));
    set("Level", 0.8f);
    EXPECT_EQ(user->getPixel(kCorner + Point(75, 6)), 0xFF7F00u);
    EXPECT_EQ(user->getPixel(kCorner + Point(85, 6)), 0xFFFFFFu);

    // Without a thumb the press does not jump, and the usual 400 pixels span the range: 100 of the
    // 106 pixels to the left take 0.25 from 0.8.
    user->drag(kCorner + Point(90, 6), kCorner + Point(-16, 6));
    EXPECT_NEAR(get("Level"), 0.55f, 1e-5f);
}

TEST_F(Slider, APressAwayFromTheThumbJumpsAndOneTrackLengthSpansTheRange) {
    set("Level", 0.0f);
    showSlider(R"(background="track" handle="thumb")");
    user->press(kCorner + Point(110, 10));
    // The thumb centres on the pointer. It is 20 wide on a track of 200 and so travels 180: (110 -
    // 10) / 180.
    EXPECT_FLOAT_EQ(get("Level"), 100.0f / 180.0f);
    // The 6 pixels are the dead zone. The other 50 count against the full track length of 200, not
    // the thumb's travel, and add 0.25.
    user->moveTo(kCorner + Point(110 + 6 + 50, 10));
    EXPECT_NEAR(get("Level"), 100.0f / 180.0f + 0.25f, 1e-5f);
    user->release(kOutside);
    EXPECT_EQ(user->takeEdits(), gestureOn("Level"));
    // At about 0.806 the thumb starts at column 145, so column 150 is inside it and column 110 is
    // not.
    EXPECT_EQ(findRows(150, kRed), Rows(0, 20));
    EXPECT_EQ(findRows(110, kRed), Rows());
}

TEST_F(Slider, NothingJumpsNearTheThumbWithGrabAnywhereOrWithoutRoom) {
    addBox("point", {20, 40}, kBlue, R"(frames="40")");
    // In the first case the thumb covers rows 40 to 60 and the press lands 7 rows above it. In the
    // third the thumb is as wide as the widget and has nowhere to go.
    for (const auto& [keys, point] : {std::pair(R"(background="upright")", Point(5, 33)),
                                      {R"(background="track" grabanywhere="true")", {10, 10}},
                                      {R"(width="20" height="60" horizontal="true")", {5, 5}},
                                      {R"(background="point" horizontal="true")", {18, 35}},
                                      {R"(background="track" enabled="false")", {10, 10}}}) {
        showSlider(std::string(R"(handle="thumb" )") + keys);
        // One pixel each way stays inside the dead zone, so a changed value could only come from a
        // jump.
        user->drag(kCorner + point, kCorner + point + Point(1, 1));
        EXPECT_EQ(get("Level"), 0.5f) << keys;
    }
    EXPECT_THAT(installation.readLog(), HasSubstr("ignoring background"));
}

TEST_F(Slider, AVerticalThumbRisesWithTheValue) {
    showSlider(R"(background="upright" handle="thumb")");
    // Row 90 puts the thumb's centre at its lowest place, 10 rows from the bottom, which is
    // exactly 0.
    user->click(kCorner + Point(5, 90));
    EXPECT_EQ(get("Level"), 0.0f);
    EXPECT_EQ(findRows(5, kRed), Rows(80, 100));
    set("Level", 1.0f);
    EXPECT_EQ(findRows(5, kRed), Rows(0, 20));
}

TEST_F(Slider, ABarFillsFromWhereTheSkinSays) {
    // The bar has 100 rows. Filling from the centre at 0.9 covers rows 10 to 50, from the value to
    // the middle. The horizontal bar is 20 wide and is probed at column 10, so 0.6 fills 12
    // columns and shows there, while 0.4 fills 8 and does not.
    const std::tuple<std::string, float, Rows> cases[] = {
        {"", 0.25f, {75, 100}},
        {R"(direction="centergrow")", 0.25f, {75, 100}},
        {R"(direction="topfill")", 0.25f, {0, 25}},
        {R"(direction="centerfill")", 0.25f, {50, 75}},
        {R"(direction="centerfill")", 0.9f, {10, 50}},
        {R"(minfill="6")", 0.0f, {94, 100}},
        {R"(minfill="6" direction="topfill")", 0.0f, {3, 9}},
        {R"(horizontal="true")", 0.6f, {0, 100}},
        {R"(horizontal="true")", 0.4f, {}},
    };
    for (const auto& [keys, value, full] : cases) {
        set("Level", value);
        showSlider(R"(type="fill" handle="bar" )" + keys);
        EXPECT_EQ(findRows(10, kGreen), full) << keys << value;
    }

    showSlider(R"(type="fill" handle="bar")");
    user->click(kCorner + Point(15, 20));
    // A filled bar has no thumb to centre, so row 20 of 100 reads directly as 0.8.
    EXPECT_FLOAT_EQ(get("Level"), 0.8f);
}

TEST_F(Slider, ARangeGrowsFromTheThumbAndTakesTheMouseOnlyWithAlt) {
    addBox("strip", {20, 100}, kGreen);
    showSlider(R"(background="upright" handle="thumb" grabanywhere="true")",
               R"(<range class="Range" parameter="Pan" handle="strip" direction="centered"/>)");
    // Level is at 0.5, so the thumb covers rows 40 to 60. Pan at 0.625 is a quarter of the way
    // from its middle to its end, which gives 20 of the 80 rows of travel, drawn upwards from the
    // thumb's edge. At 1.0 the strip is cut off at the top of the track.
    for (const auto& [pan, strip] :
         {std::pair(0.625f, Rows(20, 40)), {0.375f, {60, 80}}, {1.0f, {0, 40}}, {0.5f, {}}}) {
        set("Pan", pan);
        EXPECT_EQ(findRows(15, kGreen), strip) << pan;
    }

    // Both drags start at the same spot and differ in the Alt key alone, so the key decides which
    // parameter is edited.
    user->drag(kCorner + Point(15, 80), kCorner + Point(15, 54));
    EXPECT_EQ(user->takeEdits(), gestureOn("Level"));
    user->drag(kCorner + Point(15, 80), kCorner + Point(15, 54), Modifier::Alt);
    EXPECT_EQ(user->takeEdits(), gestureOn("Pan"));

    show(R"(class="Range" parameter="Pan" handle="strip" direction="max2min")");
    set("Pan", 0.6f);
    EXPECT_EQ(findRows(15, kGreen), Rows(0, 20)) << "without a slider it starts from the top";
    set("Count", 1.0f);
    show(R"(class="Range" parameter="Count" handle="strip" direction="max2min")");
    EXPECT_EQ(findRows(15, kGreen), Rows());
}

/// A view 100 high on a content 300 high.
class Scrollbar : public Faders {
protected:
    static constexpr int kBarX = 94;
    static constexpr Pixel kGray = 0xFFBEBEBE;

    Scrollbar() {
        show(R"(class="Bitmap" width="100" height="100")",
             R"(<controls><list class="Bitmap" id="list" width="100" height="100" focusable="true"/></controls>)");
        // The bar is made while the list still fits its view; growing the list afterwards makes it
        // scrollable.
        list().createScrollbar(Orientation::Vertical);
        list().setSize({0, 0, 100, 300});
    }

    Control& list(int n = 0) const { return control("list", n); }
    ControlScrollbar& bar(int n = 0) const { return *list(n).getScrollbar(Orientation::Vertical); }
    // The list moves up inside its parent when scrolled, so its top is zero or negative.
    int getFirstRow(int n = 0) const { return -list(n).getBounds().top; }
    static Point onBar(int y) { return kCorner + Point(kBarX, y); }
};

TEST_F(Scrollbar, TheWheelTheThumbAndPagesScrollAndStopAtTheEnds) {
    user->moveTo(onBar(10));
    user->turnWheel(onBar(10), 1);
    EXPECT_EQ(getFirstRow(), 0);
    user->turnWheel(onBar(10), -1);
    EXPECT_EQ(getFirstRow(), 20);
    // Ten pixels on the bar stand for 30 rows, as the content is three times the view.
    user->drag(onBar(20), onBar(30));
    EXPECT_EQ(getFirstRow(), 50);
    // A press beyond the thumb turns a page of 90 rows. The second one would reach 230 and stops
    // at 200, which is 300 - 100.
    user->click(onBar(90));
    EXPECT_EQ(getFirstRow(), 140);
    user->click(onBar(90));
    EXPECT_EQ(getFirstRow(), 200);
    // The thumb takes a third of the bar, 33 pixels, and starts at 100 * 200 / 300, rounded down.
    EXPECT_EQ(bar().getThumbRect(), Rect(0, 66, 10, 33));
    EXPECT_EQ(bar().getAbsoluteRect(), Rect(89, 0, 10, 100) + kCorner) << "the bar itself stays in place";
    EXPECT_EQ(user->getPixel(onBar(80)), kGray & 0xFFFFFF);
    EXPECT_EQ(user->getPixel(onBar(30)), 0u);

    user->doubleClick(onBar(5));  // A page, then the thumb's centre to a thumb's height from the pointer.
    EXPECT_EQ(getFirstRow(), 68);
}

TEST_F(Scrollbar, AShrinkingContentPullsTheViewBackAndOneThatFitsHidesTheBar) {
    bar().scrollTo(200);
    list().setSize({0, 0, 100, 150});
    // With 150 rows of content the furthest position is 150 - 100 = 50.
    EXPECT_EQ(getFirstRow(), 50);
    list().setSize({0, 0, 100, 100});
    user->click(onBar(90));
    EXPECT_EQ(getFirstRow(), 0);
    EXPECT_EQ(findRows(kBarX, kGray), Rows());
    bar().setHideWhenIdle(false);
    // Once it may show, the thumb fills the whole bar, because everything is in view.
    EXPECT_EQ(findRows(kBarX, kGray), Rows(0, 100));
}

TEST_F(Scrollbar, ACloneScrollsItsOwnParent) {
    editor().cloneControl(&list());
    // If the clone's bar still pointed at the first list, that one would move instead.
    bar(1).scrollTo(30);
    EXPECT_EQ(getFirstRow(0), 0);
    EXPECT_EQ(getFirstRow(1), 30);
}

}  // namespace
}  // namespace velk::test
