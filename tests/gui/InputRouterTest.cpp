/*
 * Sends mouse and keyboard input through the host's window and checks which control hears of it
 * and which edits reach the host. Probes record their events in local coordinates, and their
 * answer decides whether a press captures the mouse. A capture opens a gesture on the control's
 * parameter, and losing it in whatever way must close the gesture again, so the tests compare
 * complete lists of events and edits. Taking a list empties it, which lets one test check several
 * steps in turn.
 */
#include "core/bus/ControlMessage.h"
#include "gui/Probe.h"

#include <gmock/gmock.h>
#include <windows.h>

namespace velk::test {
namespace {

using enum WindowCode;
using host::Button;
using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class InputRouterTest : public ProbeTest {
protected:
    InputRouterTest() {
        openEditor(R"(
            <c class="Container" x="100" y="100" width="200" height="100"><controls>
                <c class="Probe" id="a" parameter="Gain" x="10" y="10" width="40" height="40"/>
                <c class="Probe" id="b" parameter="On" x="60" y="10" width="40" height="40"/>
            </controls></c>
            <c class="Knob" id="knob" parameter="Gain" x="0" y="0" width="40" height="40"/>
            <c class="Button" id="button" parameter="On" x="50" y="0" width="40" height="40"/>
            <c class="PopupMenu" id="popup" parameter="Mode" x="100" y="0" width="40" height="40"/>
            <c class="Container" id="small" x="300" y="200" width="80" height="80">
                <thumbnail/><controls><c class="Probe" id="inner" width="80" height="80"/></controls>
            </c>)");
    }

    // The container at (100, 100) and the offset of each probe in it make both points (5, 10) in
    // their own probe. Seen from "a", the second one is (55, 10).
    static constexpr Point kInA{115, 120};
    static constexpr Point kInB{165, 120};
    static constexpr Point kNowhere{20, 250};
};

TEST_F(InputRouterTest, EveryEnteredControlIsLeftAgainWhereverThePointerGoes) {
    // Closing comes last, because the other ways need an open window.
    const std::function<void()> waysOut[] = {[&] { user->moveTo(kInB); }, [&] { user->moveTo(kNowhere); },
                                             [&] { user->leave(); }, [&] { editor().close(); }};
    for (const auto& wayOut : waysOut) {
        user->moveTo(kInA);
        EXPECT_EQ(editor().getPointerControl(), &probe("a"));
        wayOut();
        EXPECT_NE(editor().getPointerControl(), &probe("a"));
        EXPECT_THAT(probe("a").takeEvents(), ElementsAre(Pair(PointerEntered, Point(5, 10)), Pair(PointerLeft, _)));
    }
}

TEST_F(InputRouterTest, APressedControlKeepsTheMouseAndHearsOfEachCrossingOnce) {
    std::vector<Point> movements;
    probe("a").answer = [&](const WindowMessage& event) {
        // The data hold the movement since the previous event, while the event itself holds the
        // position.
        if (event.is(PointerDragged)) movements.push_back(*event.data.asPointer<const Point>());
        return true;
    };
    user->press(kInA);
    for (const Point point : {kInB, kInB + Point(1, 0), kInA}) user->moveTo(point);
    EXPECT_TRUE(editor().isDragging());
    EXPECT_EQ(editor().getCapturedParameter(), &parameter("Gain"));
    user->release(kInA);

    // Outside "a" the drag goes on with its coordinates, here x = 55. Entering and leaving are
    // each reported once, after the drag event that crossed the edge.
    EXPECT_THAT(probe("a").takeEvents(),
                ElementsAre(Pair(PointerEntered, _), Pair(LeftDown, Point(5, 10)), Pair(PointerDragged, Point(55, 10)),
                            Pair(PointerLeft, _), Pair(PointerDragged, _), Pair(PointerDragged, _),
                            Pair(PointerEntered, _), Pair(LeftUp, Point(5, 10))));
    // From 115 to 165, on to 166 and back to 115 makes 50, 1 and -51.
    EXPECT_THAT(movements, ElementsAre(Point(50, 0), Point(1, 0), Point(-51, 0)));
    EXPECT_THAT(probe("b").takeEvents(), IsEmpty());
    // The capture alone opens and closes the gesture; no value was set in between.
    EXPECT_THAT(user->takeEdits(), ElementsAre("begin Gain", "end Gain"));
}

TEST_F(InputRouterTest, ADeclinedPressCapturesNothingAndStartsNoGesture) {
    probe("a").answer = [](const WindowMessage& event) { return !event.is(LeftDown); };
    user->press(kInA);
    EXPECT_EQ(editor().getCapturedControl(), nullptr);
    user->release(kInA);
    // Without a capture the release is not passed on either.
    EXPECT_THAT(probe("a").takeEvents(), ElementsAre(Pair(PointerEntered, _), Pair(LeftDown, _)));
    EXPECT_THAT(user->takeEdits(), IsEmpty());
}

TEST_F(InputRouterTest, AGestureEndsHoweverTheCaptureIsLost) {
    // Declining a drag event gives up the capture, which is what the first loss relies on.
    probe("a").answer = [](const WindowMessage& event) { return !event.is(PointerDragged); };
    // The others are a new press without a release before it, a capture taken away by the system,
    // which is noticed by the next tick at the latest, and the closing. Closing comes last, since
    // each round starts with a press.
    const std::function<void()> losses[] = {[&] { user->moveTo(kInB); },
                                            [&] { editor().receive(WindowMessage(nullptr, LeftDown, kNowhere)); },
                                            [&] { ReleaseCapture(), user->tick(); }, [&] { editor().close(); }};
    for (const auto& lose : losses) {
        user->press(kInA);
        lose();
        EXPECT_EQ(editor().getCapturedControl(), nullptr);
        EXPECT_THAT(probe("a").takeEvents(), testing::Contains(Pair(LeftUp, _)));
        EXPECT_THAT(user->takeEdits(), ElementsAre("begin Gain", "end Gain"));
    }
}

TEST_F(InputRouterTest, TwoQuickClicksOnAButtonAreTwoClicks) {
    // Windows reports the second press as a double click. It must count as a press too, so the
    // switch goes on and off again and ends at 0.
    user->doubleClick(centerOf("button"));
    EXPECT_THAT(user->takeEdits(), ElementsAre("begin On", "set On", "end On", "begin On", "set On", "end On"));
    EXPECT_EQ(parameter("On").getNormalized(), 0.0f);
}

TEST_F(InputRouterTest, APointerFromOutsideLosesTheShapeItCameWith) {
    SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
    user->moveTo(centerOf("knob"));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(InputRouterTest, TheWheelAndTheKeysOverAContainerLeaveItsChildrenAlone) {
    openEditor(R"(<c class="Container" focusable="true" width="400" height="300"><controls>
                      <c class="Probe" id="child" width="400" height="280"/></controls></c>)");
    // The child ends at y = 280, so the pointer rests on the bare container. The wheel message
    // even names a point over the child, which still must not hear of it.
    user->moveTo({10, 290});
    editor().receive(WindowMessage(nullptr, Wheel, &editor(), Point(10, 10), WHEEL_DELTA));
    EXPECT_FALSE(user->pressKey(VK_UP));
    EXPECT_THAT(probe("child").takeEvents(), IsEmpty());
}

TEST_F(InputRouterTest, AnAcceptedRightPressArrivesOnceAndOpensNoMenu) {
    user->click(kInA, {}, Button::Right);
    EXPECT_THAT(probe("a").takeEvents(),
                ElementsAre(Pair(PointerEntered, _), Pair(RightDown, Point(5, 10)), Pair(RightUp, Point(5, 10))));
    EXPECT_EQ(popups.getMenuCount(), 0);
}

TEST_F(InputRouterTest, ADeclinedRightPressOpensTheContextMenuWhoseChoiceGoesToItsOwner) {
    // The answer is laid ready beforehand, because the menu opens and closes while the press is
    // still being handled.
    popups.choose("Knob Mode > Circular");
    user->press(centerOf("knob"), {}, Button::Right);
    EXPECT_EQ(editor().getKnobMode(), KnobMode::Circular);
    EXPECT_EQ(Mission::getUserPreferences().getInt("KnobMode"), 1);
    // No release follows, as the menu takes it; the editor has to forget the button by itself.
    EXPECT_TRUE(editor().getMouseButtons().isEmpty());
    EXPECT_THAT(user->takeEdits(), IsEmpty());
}

TEST_F(InputRouterTest, EveryKindOfEditReachesTheHostInsideOneGesture) {
    const Point knob = centerOf("knob");
    const auto expectGesture = [&](const std::string& name) {
        // The comparison is of the whole list, so a second set or a nested gesture would fail as
        // well.
        EXPECT_THAT(user->takeEdits(), ElementsAre("begin " + name, "set " + name, "end " + name));
    };

    user->drag(knob, knob - Point(0, 100));
    expectGesture("Gain");
    user->turnWheel(knob, 1);
    expectGesture("Gain");
    EXPECT_TRUE(user->pressKey(VK_UP));
    expectGesture("Gain");
    user->click(knob, host::Modifier::Control);
    expectGesture("Gain");
    popups.enter("0.75");
    // The double click opens a text entry, which is answered with the value prepared above.
    editor().receive(WindowMessage(nullptr, LeftDoubleClick, knob));
    expectGesture("Gain");
    user->click(centerOf("button"));
    expectGesture("On");
    popups.choose("High");
    user->press(centerOf("popup"));
    expectGesture("Mode");

    // With no choice prepared the menu is dismissed, and then not even an empty gesture may reach
    // the host.
    user->press(centerOf("popup"));
    EXPECT_THAT(user->takeEdits(), IsEmpty()) << "a dismissed menu";
    user->leave();
    // Keys go to the control under the pointer; with the pointer gone they are left to the host.
    EXPECT_FALSE(user->pressKey(VK_UP));
}

TEST_F(InputRouterTest, TheHoverControlExpandsTheThumbnailThatItLiesIn) {
    // The thumbnail keeps the container at 20 by 20 until something inside it is hovered, although
    // its full size is 80 by 80.
    EXPECT_EQ(control("small").getAbsoluteRect(), Rect(300, 200, 20, 20));
    editor().setHoverControl(&probe("inner"));
    EXPECT_EQ(control("small").getAbsoluteRect(), Rect(300, 200, 80, 80));
    EXPECT_TRUE(editor().receive(ControlMessage(nullptr, ControlCode::Collapse)));
    EXPECT_TRUE(control("small").isCollapsed());
    // The collapse hides the hovered control, so it cannot remain the hover control.
    EXPECT_EQ(editor().getHoverControl(), nullptr);
}

}  // namespace
}  // namespace velk::test
