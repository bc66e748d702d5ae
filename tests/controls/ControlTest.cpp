/*
 * Checks what controls have in common: size, painting order, clipping, hit tests, thumbnails,
 * visibility rules, listening to parameters, dragging, typed values and the MIDI part of the
 * context menu. Tests describe a skin as text, through show() for a single widget or box() for
 * nested ones, then act through the simulated user and compare pixels, rectangles or strip frames.
 * Parameter changes reach the picture at a tick, so some tests look at a control's state before
 * they ask for its frame. The last test builds controls without an editor.
 */
#include "controls/Control.h"

#include "WidgetTest.h"
#include "controls/ControlValue.h"
#include "gui/Canvas.h"
#include "gui/ControlManager.h"
#include "gui/PopupMenu.h"
#include "params/MidiMapper.h"
#include "support/AllocationCounter.h"
#include "support/Popups.h"

#include <thread>

namespace velk::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

// Adds helpers for nested skins, for hit tests by id and for MIDI controllers.
class ControlBase : public WidgetTest {
protected:
    /// An entry that fills its rectangle with one colour: a lamp without a bitmap draws nothing of its own.
    static std::string box(const std::string& id, const Rect& bounds, const std::string& keys = {},
                           const std::string& children = {}, const std::string& elements = {}) {
        // The elements, such as a visibility rule, belong to the box itself and go ahead of its
        // controls, which hold the children.
        return formatString(R"(<box class="LED" id="%s" x="%d" y="%d" width="%d" height="%d" %s>%s)"
                            "<controls>%s</controls></box>",
                            id.c_str(), bounds.left, bounds.top, bounds.getWidth(), bounds.getHeight(), keys.c_str(),
                            elements.c_str(), children.c_str());
    }

    // An empty answer means that nothing takes the mouse there, but a box made with an empty id
    // would give the same.
    std::string getTargetAt(Point point) const {
        const Control* target = editor().getRootControl()->findTargetAt(point);
        return target ? target->getId() : "";
    }

    void chooseFromMenu(const std::string& path) {
        popups.choose(path);
        user->click(kInside, {}, host::Button::Right);
    }

    void moveController(std::uint8_t controller, std::uint8_t value) {
        plugin().processMidiEvent({static_cast<std::uint8_t>(MidiStatus::Controller), controller, value});
    }
};

TEST_F(ControlBase, ASizeComesFromTheSkinThenTheBackgroundThenTheWidget) {
    addBitmap("plate", {50, 40}, [](Point) { return Pixel{0xFFFFFFFF}; });
    EXPECT_EQ(show(R"(class="Knob" width="70" height="60" background="plate")").getBounds(), Rect(100, 150, 70, 60));
    // Each side is settled on its own: the width of 70 comes from the skin, the height of 40 from
    // the bitmap.
    EXPECT_EQ(show(R"(class="Knob" width="70" background="plate")").getBounds(), Rect(100, 150, 70, 40));
    EXPECT_EQ(show(R"(class="Knob" height="60")").getBounds(), Rect(100, 150, 30, 60));
    // A background that can't be found counts as none, so the knob's own 30 by 30 applies.
    EXPECT_EQ(show(R"(class="Knob" background="missing")").getBounds(), Rect(100, 150, 30, 30));
}

TEST_F(ControlBase, AGroupWithoutASizeWrapsItsChildrenWhereTheyAre) {
    openEditor(box("group", {100, 100, 0, 0}, "", box("a", {10, 20, 30, 30}) + box("b", {60, 40, 10, 50})));
    // The children span 10 to 70 across and 20 to 90 down, so the group becomes 60 by 70 and its
    // corner moves by (10, 20). The children keep their place on screen, which means their offsets
    // inside the group shrink by as much.
    EXPECT_EQ(control("group").getAbsoluteRect(), Rect(110, 120, 60, 70));
    EXPECT_EQ(control("a").getAbsoluteRect(), Rect(110, 120, 30, 30));
    EXPECT_EQ(getTargetAt({165, 180}), "b");
}

TEST_F(ControlBase, TheSkinSetsTextsAndFlags) {
    const Control& bound = show(R"(class="Knob" parameter="Level" label="Mine" textsize="1.5" showvalue="mouseover" )"
                                R"(learn="false" opaque="true")",
                                R"(<tooltip value="How loud" placement="mouse"/>)");
    // The parameter's own name wins over the skin's label "Mine", which only the unbound knob
    // below falls back on.
    EXPECT_EQ(bound.getTooltip(), "Volume = 50 %");
    EXPECT_EQ(bound.getHelpText(), "How loud");
    EXPECT_EQ(bound.getTooltipPlacement(), TooltipPlacement::Mouse);
    EXPECT_EQ(bound.getFont().getSize(), 18.0f);
    EXPECT_TRUE(bound.hasFlags({ControlFlag::ShowValue, ControlFlag::ShowValueOnHover, ControlFlag::Opaque}));
    EXPECT_FALSE(bound.hasFlags(ControlFlag::Learn));

    EXPECT_EQ(show(R"(class="Knob" parameter="Level" showvalue="never")").getTooltip(), "");
    const Control& unbound = show(R"(class="Knob" parameter="Unknown" label="Mine")");
    EXPECT_EQ(unbound.getParameter(), nullptr);
    EXPECT_EQ(unbound.getLabel(), "Mine");
}

TEST_F(ControlBase, WhatIsPaintedInFrontIsHitFirst) {
    // At x 40 "front" overlaps "early" and wins by its zorder although it is listed first. At x 65
    // "early" and "late" have the same order, so the later entry wins.
    openEditor(box("front", {10, 10, 40, 40}, R"(background="#ff0000" zorder="5")") +
               box("early", {30, 10, 40, 40}, R"(background="#00ff00")") +
               box("late", {60, 10, 40, 40}, R"(background="#0000ff")"));
    EXPECT_EQ(user->getPixel({40, 20}), 0xFF0000u);
    EXPECT_EQ(getTargetAt({40, 20}), "front");
    EXPECT_EQ(user->getPixel({65, 20}), 0x0000FFu);
    EXPECT_EQ(getTargetAt({65, 20}), "late");
}

TEST_F(ControlBase, AChildIsCutOffByItsParentUnlessTheSkinSaysOtherwise) {
    // The parent spans 50 to 90 across. "cut" would reach from 40 to 110 and is trimmed to 50 to
    // 90, while "free" may go on to 110.
    openEditor(box("parent", {50, 50, 40, 40}, "",
                   box("cut", {-10, 0, 70, 10}, R"(background="#ff0000")", box("inner", {20, 0, 5, 5})) +
                       box("free", {30, 20, 30, 10}, R"(background="#00ff00" noclip="true")")));
    EXPECT_EQ(user->getPixel({85, 55}), 0xFF0000u);
    EXPECT_EQ(user->getPixel({95, 55}), 0u);
    EXPECT_EQ(user->getPixel({95, 75}), 0x00FF00u);
    EXPECT_EQ(control("cut").getAbsoluteRect(), Rect(50, 50, 40, 10));
    // The child is placed from the untrimmed left edge, 40 + 20 = 60. Measured from the trimmed
    // edge it would land at 70.
    EXPECT_EQ(control("inner").getAbsoluteRect(), Rect(60, 50, 5, 5));
}

TEST_F(ControlBase, HiddenDisabledAndClickThroughControlsTakeNoMouse) {
    // The white box carries no flag itself; the one around it does, so each flag has to reach the
    // children.
    const auto white = [](const std::string& id) { return box(id, {0, 0, 20, 20}, R"(background="#ffffff")"); };
    openEditor(box("", {10, 10, 20, 20}, R"(visible="false")", white("hidden")) +
               box("", {40, 10, 20, 20}, R"(enabled="false")", white("disabled")) +
               box("", {70, 10, 20, 20}, R"(clickthrough="true")", white("through")));
    for (const int x : {20, 50, 80}) EXPECT_EQ(getTargetAt({x, 20}), "") << x;
    EXPECT_EQ(user->getPixel({20, 20}), 0u);
    // A disabled control is painted at about 40 percent strength.
    EXPECT_NEAR(user->getPixel({50, 20}) & 0xFF, 0.4 * 255, 2);
    EXPECT_EQ(user->getPixel({80, 20}), 0xFFFFFFu);
    // Finding a control is not the same as finding a mouse target: the disabled one is still found
    // here.
    EXPECT_EQ(editor().getRootControl()->findControlAt({50, 20}), &control("disabled"));
}

TEST_F(ControlBase, TransparentPixelsOfTheBackgroundAreNotHitUnlessItIsOpaque) {
    // The left ten columns are opaque and the rest fully transparent, which puts the edge at x 110
    // in the editor.
    addBitmap("half", {20, 20}, [](Point p) { return Pixel{p.x < 10 ? 0xFFFFFFFF : 0}; });
    show(R"(class="LED" background="half")");
    EXPECT_EQ(getTargetAt({105, 160}), "widget");
    EXPECT_EQ(getTargetAt({115, 160}), "");
    show(R"(class="LED" background="half" opaque="true")");
    EXPECT_EQ(getTargetAt({115, 160}), "widget");
}

TEST_F(ControlBase, AThumbnailShowsTheWholeControlSmallUntilItIsShown) {
    addBitmap("halves", {200, 100}, [](Point p) { return Pixel{p.x < 100 ? 0xFF800000 : 0xFF000080}; });
    Control& panel = show(R"(class="LED" background="halves")", "<thumbnail/>");
    // The thumbnail is a quarter of the size each way, 200 by 100 becoming 50 by 25.
    EXPECT_EQ(panel.getBounds(), Rect(100, 150, 50, 25));
    // A channel of 0x80 in the bitmap reads back as 0x7F.
    EXPECT_EQ(user->getPixel({110, 160}), 0x7F0000u);
    EXPECT_EQ(user->getPixel({140, 160}), 0x00007Fu);
    EXPECT_EQ(user->getPixel({250, 200}), 0u);

    panel.setVisible(true);
    // At full size the halves meet at x 200, so x 140, blue in the thumbnail, is now in the red
    // half.
    EXPECT_EQ(user->getPixel({140, 160}), 0x7F0000u);
    EXPECT_EQ(user->getPixel({250, 200}), 0x00007Fu);
    // Hiding a control that has a thumbnail only shrinks it again; it still counts as visible.
    panel.setVisible(false);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(user->getPixel({250, 200}), 0u);
}

TEST_F(ControlBase, AChangeInsideAThumbnailShows) {
    show(R"(class="Container" width="200" height="100")",
         R"(<thumbnail/><controls><c class="LED" id="corner" x="100" y="60" width="100" height="40"/></controls>)");
    control("corner").setBackgroundColor(Color::red);
    // At a quarter of the size the corner covers 125 to 150 across and 165 to 175 down, so a
    // change deep inside has to repaint the scaled picture.
    EXPECT_EQ(user->getPixel({140, 170}), 0xFF0000u);
}

TEST_F(ControlBase, TheHighlightAndTheIndicatorLieOverTheControl) {
    Control& control = show(R"(class="LED" width="20" height="20" background="#0000ff")");
    control.setHighlightColor(Color::red);
    control.setIndicatorColor(Color::green);
    // The indicator sits opaque near the top left corner, over the highlight. Further in, the
    // highlight lets half of the blue through.
    EXPECT_EQ(user->getPixel({104, 154}), 0x00FF00u);
    EXPECT_NEAR(user->getPixel({115, 165}) >> 16, 127, 2);
    EXPECT_NEAR(user->getPixel({115, 165}) & 0xFF, 127, 2);
}

TEST_F(ControlBase, AVisibilityRuleShowsOrEnablesAtOneValue) {
    const auto rule = [](const char* action) {
        // The action is what happens while the value differs: "hide" shows the control only when
        // Count is at 0.5.
        return formatString(R"(<visibility parameter="Count" normalized="0.5" action="%s"/>)", action);
    };
    openEditor(box("shown", {10, 10, 20, 20}, R"(background="#ffffff")", "", rule("hide")) +
               box("enabled", {40, 10, 20, 20}, "", "", rule("disable")));
    for (const float value : {0.0f, 0.5f, 0.75f}) {
        set("Count", value);
        const bool matches = value == 0.5f;
        EXPECT_EQ(user->getPixel({20, 20}), matches ? 0xFFFFFFu : 0u) << value;
        EXPECT_EQ(control("enabled").hasFlags(ControlFlag::Enabled), matches) << value;
        // The "disable" action must not touch visibility.
        EXPECT_TRUE(control("enabled").isVisible());
    }
}

TEST_F(ControlBase, AnotherThreadsChangeIsOnlyNotedUntilTheNextTick) {
    addStrip("strip", 5);
    Control& knob =
        show(R"(class="Knob" parameter="Level" handle="strip")", R"(<visibility parameter="Power" normalized="1"/>)");
    // Starts at a value no count can have, so the zero checked below must have come from the
    // thread.
    int allocations = -1;
    std::thread([&, level = &parameter("Level"), power = &parameter("Power")] {
        level->setNormalized(0.0f, Source::Host);  // The first change marks the preset as modified.
        // Counting starts after the first change, whose marking of the preset is not part of what
        // is measured.
        const AllocationCounter counter;
        power->setNormalized(1.0f, Source::Host);
        level->setNormalized(1.0f, Source::Host);
        allocations = counter.getCount();
    }).join();
    EXPECT_EQ(allocations, 0);
    // Must come before getFrameAt(), which lets the waiting change through: the knob is still
    // hidden here and then appears with frame 4, the last of five.
    EXPECT_FALSE(knob.isVisible());
    EXPECT_EQ(getFrameAt(), 4);

    std::thread([this] { set("Level", 0.25f); }).join();
    EXPECT_FALSE(knob.isRedrawPending());
    // A level of 0.25 over the four steps between five frames gives frame 1.
    EXPECT_EQ(getFrameAt(), 1);
}

TEST_F(ControlBase, ACloneWithOtherSettingsHearsAndEditsThoseAlone) {
    addStrip("strip", 5);
    openEditor(box("channel", {100, 150, 30, 30}, "", R"(<k class="Knob" parameter="Trim" handle="strip"/>)",
                   R"(<visibility parameter="Power" normalized="0"/>)"));
    Control& copy = *editor().cloneControl(&control("channel"));
    copy.moveBy({100, 0});
    // The new section has to reach the children too, so that the knob inside finds the other Trim.
    copy.setSettings(settings().findSection("Right"));
    Parameter& left = *settings().findSection("Left")->findParameter("Trim");
    Parameter& right = *settings().findSection("Right")->findParameter("Trim");
    const Control* knob = copy.getChildren().front().get();
    // A listener left behind in the old section would move the clone along with its source.
    EXPECT_FALSE(left.hasListener(knob));

    const Point overCopy = kInside + Point(100, 0);
    user->tick();
    right.setNormalized(1.0f, Source::Host);
    EXPECT_EQ(getFrameAt(overCopy), 4);
    // The source still follows the left Trim, which at 0.5 gives the middle frame, 2.
    EXPECT_EQ(getFrameAt(), 2);
    user->turnWheel(overCopy, -4);
    // Four wheel steps take 0.1 off, 0.025 each.
    EXPECT_FLOAT_EQ(right.getNormalized(), 0.9f);
    EXPECT_EQ(left.getNormalized(), 0.5f);

    set("Power", 1.0f);  // It lies outside the clone's section.
    // No frame is drawn at all, because the rule copied from the source hides the clone once Power
    // leaves 0.
    EXPECT_EQ(getFrameAt(overCopy), -1);
}

TEST_F(ControlBase, ADraggableControlFollowsThePointerInsideItsParent) {
    Control& label = show(R"(class="Text" width="20" height="20" background="#ffffff" draggable="true")");
    user->drag(kInside, kInside + Point(30, -40));
    EXPECT_EQ(label.getBounds(), Rect(130, 110, 20, 20));
    EXPECT_EQ(user->getPixel(kInside), 0u);
    EXPECT_EQ(user->getPixel({140, 120}), 0xFFFFFFu);
    user->drag({140, 120}, {140, -500});
    // The pull goes far above the editor, so the control stops at the parent's top edge and keeps
    // its x.
    EXPECT_EQ(label.getBounds(), Rect(130, 0, 20, 20));
}

TEST_F(ControlBase, OnlyTheInnermostWillingControlLightsUpForADrop) {
    openEditor(box("outer", {0, 0, 100, 100}, "", box("inner", {10, 10, 20, 20})));
    for (const char* id : {"outer", "inner"}) {
        control(id).setFlags(ControlFlag::AcceptsDrops);
        // Both accept kind 1 and neither accepts kind 2, the one used in the last check.
        control(id).setDropTypes(1);
    }
    const auto litAfterDragTo = [this](Point point, int kinds) {
        editor().receive(WindowMessage(nullptr, WindowCode::DragOver, point, kinds));
        std::vector<std::string> lit;
        // Goes through all controls of the editor, so a highlight left over from the previous drag
        // position would show up too.
        for (const Control* each : editor().getControls()) {
            if (each->hasFlags(ControlFlag::DropHighlight)) lit.push_back(each->getId());
        }
        return lit;
    };
    EXPECT_THAT(litAfterDragTo({50, 50}, 1), ElementsAre("outer"));
    EXPECT_THAT(litAfterDragTo({20, 20}, 1), ElementsAre("inner"));
    EXPECT_THAT(litAfterDragTo({200, 200}, 1), IsEmpty());
    EXPECT_THAT(litAfterDragTo({20, 20}, 2), IsEmpty());
}

TEST_F(ControlBase, ADoubleClickLetsTheUserTypeTheValue) {
    show(R"(class="Knob" parameter="Level")");
    user->doubleClick(kInside);
    EXPECT_EQ(popups.getEditBox(), (Popups::EditBox{"Volume", "50", "%"}));
    // No text was queued, so the box was dismissed and the value stays.
    EXPECT_EQ(get("Level"), 0.5f);

    popups.enter("80");
    user->doubleClick(kInside);
    EXPECT_FLOAT_EQ(get("Level"), 0.8f);
    const auto edits = user->takeEdits();
    // Compares only the last three edits, which are the typed value's own gesture; what the clicks
    // before it left is not looked at.
    EXPECT_EQ(std::vector(edits.end() - 3, edits.end()), gestureOn("Level"));
}

TEST_F(ControlBase, TypingIntoAListPicksAnEntryAndRenamesNone) {
    show(R"(class="Knob" parameter="Band")");
    // "high" matches without regard to case. "Nonsense" matches nothing, so the choice from the
    // first round has to stay.
    for (const char* text : {"high", "Nonsense"}) {
        popups.enter(text);
        user->doubleClick(kInside);
        EXPECT_EQ(parameter("Band").getText(), "High") << text;
    }
    // Checks that typed text is not taken as a new name for an entry.
    EXPECT_EQ(parameter<ParameterChoice>("Band").getLabelAt(0), "Low");
}

TEST_F(ControlBase, TheContextMenuLearnsAndForgetsAController) {
    const Control& lamp = show(R"(class="LED" parameter="Level" width="20" height="20" tooltip="How loud")");
    chooseFromMenu("Learn...");
    // This is the menu as it stood when it opened, before "Learn..." ran, so there is nothing to
    // forget yet.
    EXPECT_THAT(popups.getMenu(), IsSupersetOf({"Forget [disabled]", "MIDI Range [disabled]", "MIDI Range > Invert"}));
    EXPECT_THAT(popups.getMenu(), Not(Contains("MIDI Range > Positive")));
    // The first controller to move after "Learn..." is the one learned, and from then on it sets
    // the value: 127 gives 1.0.
    moveController(7, 0);
    moveController(7, 127);
    EXPECT_EQ(get("Level"), 1.0f);
    EXPECT_EQ(lamp.getHelpText(), "How loud\r\nMIDI Remote: 7: Main Volume");

    chooseFromMenu("Forget (7: Main Volume)");
    EXPECT_THAT(popups.getMenu(), Contains("MIDI Controllers > 7: Main Volume [x]"));
    // The controller has been forgotten, so moving it down to 0 must leave Level at 1.0.
    moveController(7, 0);
    EXPECT_EQ(get("Level"), 1.0f);
}

TEST_F(ControlBase, TheContextMenuAssignsAControllerAndItsRange) {
    show(R"(class="LED" parameter="Pan" width="20" height="20")");
    chooseFromMenu("MIDI Controllers > 10: Pan");
    chooseFromMenu("MIDI Range > Positive");
    // "Full" still has its tick because the list was recorded before "Positive" took effect.
    EXPECT_THAT(popups.getMenu(), Contains("MIDI Range > Full [x]"));
    moveController(10, 0);
    // The positive range covers the upper half, so the controller's 0 lands on 0.5, the middle of
    // Pan.
    EXPECT_EQ(get("Pan"), 0.5f);

    chooseFromMenu("MIDI Range > Full");
    chooseFromMenu("MIDI Range > Invert");
    // Inverted over the full range, the controller's lowest value gives the highest parameter
    // value.
    moveController(10, 0);
    EXPECT_EQ(get("Pan"), 1.0f);
}

TEST_F(ControlBase, ThereIsNoLearningWithoutAutomationOrAgainstTheSkin) {
    for (const std::string keys : {R"(parameter="Count")", R"(parameter="Level" learn="false")"}) {
        show(R"(class="Knob" )" + keys);
        // Choosing an entry that has to exist proves that the menu did open; otherwise the missing
        // "Learn..." would prove nothing.
        chooseFromMenu("Knob Mode > Linear");
        EXPECT_THAT(popups.getMenu(), Not(Contains("Learn..."))) << keys;
    }
}

TEST_F(ControlBase, WithoutAnEditorAControlIsMadeAndUsedToNoEffect) {
    // A factory may be given no editor; its controls then have neither an editor nor a plug-in, so the parameter
    // that the skin names, which this plug-in has, is out of their reach.
    const ControlManager factory(nullptr);
    const Rect bounds(0, 0, 20, 20);
    for (const char* type : {"VUMeter", "RadioButtons", "EQSection", "PresetsMenu", "Background"}) {
        SCOPED_TRACE(type);
        Dictionary skin;
        ASSERT_TRUE(skin.parse(formatString(R"(<dict file-format="0.7"><controls>)"
                                            R"(<c class="%s" parameter="Level" width="20" height="20"/>)"
                                            "</controls></dict>",
                                            type)));
        const std::vector<Dictionary::View> entries = skin.getArrayItems("controls");
        const Dictionary& entry = *entries.at(0);
        const std::unique_ptr<Control> made = factory.createFromDictionary(entry);
        ASSERT_NE(made, nullptr);
        // Reading the entry and initializing are separate steps after creation, and both must cope
        // with the missing editor.
        made->read(entry);
        made->initialize();
        EXPECT_EQ(made->getParameter(), nullptr);
        const std::unique_ptr<Control> copy = made->clone();
        // Compares the actual classes, so a type whose clone came out as a plain base control
        // would fail.
        EXPECT_EQ(typeid(*copy), typeid(*made));
        EXPECT_EQ(copy->getBounds(), bounds);

        // Draws onto a canvas of its own, as there is no editor to paint into.
        Canvas canvas(made->getLocalRect());
        made->draw(canvas, made->getLocalRect());
        PopupMenu menu;
        made->buildContextMenu(menu, {});
        EXPECT_THAT(listMenu(menu.getHandle()), IsEmpty());
        // A press, a drag to the bottom row and a release run through the mouse handling of each
        // type. Neither the bounds nor the plugin's Level may change.
        for (const auto& [code, point] :
             {std::pair(WindowCode::LeftDown, Point(5, 5)), std::pair(WindowCode::PointerDragged, Point(5, 19)),
              std::pair(WindowCode::LeftUp, Point(5, 19))})
            made->receive(WindowMessage(nullptr, code, point));
        EXPECT_EQ(made->getBounds(), bounds);
        EXPECT_EQ(get("Level"), 0.5f);
    }
}

}  // namespace
}  // namespace velk::test
