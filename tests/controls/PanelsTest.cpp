/*
 * Drives containers, texts, the help bubble, the info line and the CPU meter panel through a real
 * editor, with a simulated user for the mouse, the time and the screen. Parameter changes arrive
 * as from a host, on another thread, and reach the controls at the editor's next tick. Each
 * fixture builds on the plug-in started in PanelsTest, and the preferences that a test needs are
 * set before its editor opens. Timing tests read just before and just after a limit, so the order
 * and the length of the advances matter.
 */
#include "controls/panels/ControlCPUMeter.h"
#include "controls/panels/ControlDebugInfo.h"
#include "controls/panels/ControlHelp.h"
#include "controls/panels/ControlInfo.h"
#include "gui/Canvas.h"
#include "support/AllocationCounter.h"
#include "support/EditorTest.h"
#include "support/Wait.h"

#include <gmock/gmock.h>

#include <thread>

namespace velk::test {
namespace {

// Starts the plug-in but opens no editor, so that each test or derived fixture can bring its own
// skin and set preferences first.
class PanelsTest : public EditorTest {
protected:
    PanelsTest() {
        startPlugin(R"(
            <Gain class="ParameterValue" type="float" name="Gain" minval="0" defval="0" maxval="1" scope="module" automatable="true"/>
            <Open class="ParameterValue" type="bool" name="Open" scope="module"/>
            <LeaveModalMode class="ParameterValue" type="bool" name="Leave" scope="module"/>)");
    }

    /// As a host does it: from another thread, which must not allocate.
    void automate(std::string_view name, float value) {
        // The parameter is looked up in the capture, on the calling thread, so that only the
        // change itself runs under the allocation counter. The join makes sure that the value is
        // in place before the tick hands it to the controls.
        std::thread([&, &automated = parameter(name)] {
            const AllocationCounter heap;
            automated.setNormalized(value, Source::Host);
            EXPECT_EQ(heap.getCount(), 0);
        }).join();
        user->tick();
    }
};

using ContainerTest = PanelsTest;

TEST_F(ContainerTest, ItsParameterShowsAndHidesItAndEachCloneOnItsOwn) {
    openEditor(R"(<c class="Container" id="plain" parameter="Open" width="9" height="9" background="#ff0000"/>
                  <c class="Container" id="inverse" parameter="Open" invertvalue="true" width="9" height="9"/>)");
    // The clone is held to the same visibility as its source, which shows that it follows the
    // parameter by itself.
    const Control* clone = editor().cloneControl(&control("inverse"));
    for (const bool open : {true, false, true}) {
        automate("Open", open);
        EXPECT_EQ(user->getPixel({4, 4}), open ? 0xFF0000u : 0u);
        EXPECT_EQ(control("inverse").isVisible(), !open);
        EXPECT_EQ(clone->isVisible(), !open);
    }
    // Once unbound, the container keeps the visibility it had: the loop ends with Open on, and
    // switching it off no longer hides it.
    control<ControlContainer>("plain").unbindParameter("Open");
    automate("Open", false);
    EXPECT_TRUE(control("plain").isVisible());
}

TEST_F(ContainerTest, AModalOneTakesTheHoverOnlyWhenTheUserOpensIt) {
    openEditor(R"(<c class="Button" id="switch" parameter="Open" x="100" width="20" height="20"/>
                  <c class="Container" id="dialog" parameter="Open" modal="true" width="50" height="50">
                      <listento><string value="LeaveModalMode"/></listento>
                  </c>)");
    // Opened by automation, the dialog shows but does not take the hover, so a moving host
    // parameter cannot capture the user's mouse.
    automate("Open", true);
    EXPECT_EQ(editor().getHoverControl(), nullptr);
    automate("LeaveModalMode", true);
    EXPECT_FALSE(control("dialog").isVisible());
    // Brings Open back to off, so that the click that follows switches it on and opens the dialog
    // by the user's hand.
    automate("Open", false);

    user->click(centerOf("switch"));
    EXPECT_EQ(editor().getHoverControl(), &control("dialog"));
    // The switch starts at x = 100, outside the dialog's 50 pixels, so this click falls beside the
    // modal container and still closes it.
    user->click(centerOf("switch"));
    EXPECT_EQ(editor().getHoverControl(), nullptr);
    EXPECT_FALSE(control("dialog").isVisible());
}

TEST_F(ContainerTest, ItGrowsAroundItsChildrenAndHandsThemTheMouseAtAnyDepth) {
    openEditor(R"(<c class="Container" id="outer" x="10" y="10" width="20" height="20"><controls>
                      <c class="Container" x="30" y="30" width="5" height="5"><controls>
                          <c class="Button" parameter="Open" x="10" y="10" width="20" height="20"/>
                      </controls></c>
                  </controls></c>)");
    Control& outer = control("outer");
    // The inner container starts at 30 and its button ends 10 + 20 further on, so the outer one
    // grows from 20 to 60 pixels each way. Its position stays as the skin gave it.
    EXPECT_EQ(outer.getBounds(), Rect(10, 10, 60, 60));
    // The point lies outside both containers' declared boxes and reaches the button only because
    // they have grown. A double click is not taken, while a press is, and the release then
    // switches Open on.
    EXPECT_FALSE(outer.receive(WindowMessage(nullptr, WindowCode::LeftDoubleClick, Point(50, 50))));
    EXPECT_TRUE(outer.receive(WindowMessage(nullptr, WindowCode::LeftDown, Point(50, 50))));
    outer.receive(WindowMessage(nullptr, WindowCode::LeftUp, Point(50, 50)));
    EXPECT_EQ(parameter("Open").getNormalized(), 1.0f);
}

using TextTest = PanelsTest;

TEST_F(TextTest, ShowsItsParametersText) {
    openEditor(
        R"(<c class="Text" id="text" text="skin" parameter="Gain" textcolor="#ffffff" width="90" height="20"/>)");
    const host::Picture before = user->capture();
    automate("Gain", 0.5f);
    EXPECT_EQ(control<ControlText>("text").getText(), parameter("Gain").getText());
    EXPECT_NE(user->capture(), before);
}

TEST_F(TextTest, OnlyATextThatDoesNotFitRunsByAndItWrapsWithoutAJump) {
    openEditor(R"(<c class="Text" id="ticker" text="Wider than its box" autoscroll="true" textcolor="#ffffff"
                     width="40" height="20"/>
                  <c class="Text" id="fits" text="Short" autoscroll="true" y="30" width="200" height="20"/>)");
    auto& ticker = control<ControlText>("ticker");
    // Cloned before the text changes: the clone keeps the long text and runs, while its source now
    // holds a text that fits and must stand still.
    const auto& clone = dynamic_cast<ControlText&>(*editor().cloneControl(&ticker));
    ticker.setText("Short");
    user->advance(300);
    // Three ticks of 100 ms at two pixels each.
    EXPECT_EQ(clone.getTickerOffset(), -6);
    EXPECT_EQ(ticker.getTickerOffset(), 0);
    EXPECT_EQ(control<ControlText>("fits").getTickerOffset(), 0);

    // Two lengths of the text and its gap, at two pixels a tick.
    const host::Picture start = user->capture();
    // Each tick of 100 ms moves two pixels, so as many ticks as one round has pixels make two full
    // rounds. A text 101 pixels wide has a round of 151: 151 ticks cover 302 pixels. A single
    // round of odd length could not end on a whole tick.
    user->advance(100 * (Canvas::measureText(clone.getText(), {}).getWidth() + 50));
    EXPECT_EQ(clone.getTickerOffset(), -6);
    EXPECT_EQ(user->capture(), start);
}

class HelpTest : public PanelsTest {
protected:
    // Kept out of the constructor because one test has to switch the tooltips off before the
    // editor opens. The knobs all show Gain, so the readout of one is also that of the others.
    void open() {
        openEditor(R"(
            <c class="Knob" id="wide" parameter="Gain" tooltip="Louder" x="100" y="50" width="40" height="40"/>
            <c class="Knob" id="low" parameter="Gain" x="100" y="260" width="40" height="40"/>
            <c class="Knob" id="corner" parameter="Gain" x="360" y="260" width="40" height="40"/>
            <c class="Knob" id="tall" parameter="Gain" x="200" y="50" width="20" height="100" showvalue="mouseover"/>
            <c class="Knob" id="mute" parameter="Gain" x="300" y="50" width="40" height="40" showvalue="never"/>
            <c class="Help" id="special::help"/>)");
    }

    // Needs open() first, since the help control comes from the skin.
    ControlHelp& help() const { return *editor().getHelpControl(); }
    std::string getShown() const { return help().isVisible() ? help().getText() : "hidden"; }
    std::string getReadout() const { return control("wide").getTooltip(); }

    // Returns an empty rectangle if no help appears after 1.5 s, the delay that the first test
    // pins down.
    Rect restOn(std::string_view id) {
        user->moveTo(centerOf(id));
        user->advance(1500);
        return help().isVisible() ? help().getAbsoluteRect() : Rect();
    }
};

TEST_F(HelpTest, ShowsAfterARestFollowsTheValueAndHidesSoonAfterThePointerLeaves) {
    open();
    const host::Picture without = user->capture();
    user->moveTo(centerOf("wide"));
    // Ends 50 ms short of the delay of 1.5 s.
    user->advance(1450);
    EXPECT_EQ(getShown(), "hidden");
    user->advance(50);
    EXPECT_EQ(getShown(), getReadout() + "\r\nLouder");
    EXPECT_EQ(user->getPixel(help().getAbsoluteRect().getTopLeft() + Point(1, 1)), 0xFFFFFFu);
    EXPECT_EQ(user->getPixel(help().getAbsoluteRect().getBottomLeft() + Point(1, -2)), 0x646464u);

    automate("Gain", 0.5f);
    // A change of value while the help is open leaves just the new readout and drops the tooltip.
    EXPECT_EQ(getShown(), getReadout());
    user->moveTo({10, 10});
    user->advance(450);
    EXPECT_EQ(getShown(), getReadout());
    // Gain has to be back at its first value before the pictures are compared, or the knobs
    // themselves would differ. The help goes 500 ms after the pointer left.
    automate("Gain", 0.0f);
    user->advance(50);
    EXPECT_EQ(user->capture(), without);
}

TEST_F(HelpTest, OpensWhereThereIsRoom) {
    open();
    const Rect below = restOn("wide");
    // The knob spans y 50 to 90, so the help starts right at its lower edge and is centred on x =
    // 120.
    EXPECT_EQ(below.top, 90);
    EXPECT_NEAR(below.getCenter().x, 120, 1);
    // Near the bottom edge the help stands above the knob, and in the corner to the left of it.
    EXPECT_EQ(restOn("low").getBottomLeft(), Point(100, 260));
    EXPECT_EQ(restOn("corner").getTopRight(), Point(360, 260));
    // A control much taller than wide gets its help at the side, at half its height: 50 + 100 / 2.
    const Rect beside = restOn("tall");
    EXPECT_EQ(beside.left, 220);
    EXPECT_NEAR(beside.getCenter().y, 100, 1);
    EXPECT_EQ(restOn("mute"), Rect());
}

TEST_F(HelpTest, WithTooltipsSwitchedOffItStillReadsOutValues) {
    Mission::getUserPreferences().setBool("ShowTooltips", false);
    open();
    EXPECT_EQ(restOn("wide"), Rect());
    user->moveTo(centerOf("tall"));
    // No time is advanced here: with showvalue="mouseover" the value appears as soon as the
    // pointer arrives, and without waiting for a rest.
    EXPECT_EQ(getShown(), getReadout());

    user->reopen();
    EXPECT_EQ(getShown(), "hidden");
    editor().setShowTooltips(true);
    EXPECT_NE(restOn("wide"), Rect());
}

// Leaves two plain messages of equal rank in the line, after taking out the editor's own, which
// would otherwise join the turns.
class InfoTest : public PanelsTest {
protected:
    InfoTest() {
        openEditor(R"(<c class="Knob" id="knob" parameter="Gain" y="200" width="40" height="40"/>
                      <c class="Text" id="special::textdisplay" width="300" height="20"/>)");
        editor().removeInfo(&editor());
        editor().postInfo(&first, "A", 0);
        editor().postInfo(&second, "B", 0);
    }

    std::string lineAfter(int milliseconds) {
        // The tick lets the editor take in what was posted or removed, so that lineAfter(0)
        // already shows its effect.
        user->tick();
        user->advance(milliseconds);
        return control<ControlText>("special::textdisplay").getText();
    }

    // Serve just as two distinct senders: a message is posted and removed by its sender's address.
    Radio first, second;
};

TEST_F(InfoTest, PlainMessagesTakeTurnsUnlessAMoreUrgentOneIsPosted) {
    // The message posted last comes first, and each has 7.5 s.
    EXPECT_EQ(lineAfter(0), "B");
    EXPECT_EQ(lineAfter(7500), "A");
    EXPECT_EQ(lineAfter(7500), "B");

    std::thread([&] { editor().postInfo(&plugin(), "urgent", 1); }).join();
    // An urgency outside the accepted range is dropped and does not replace the sender's earlier
    // message.
    editor().postInfo(&plugin(), "out of range", 4);
    EXPECT_EQ(lineAfter(7500), "urgent");
    editor().removeInfo(&plugin());
    EXPECT_EQ(lineAfter(0), "B");
    editor().removeInfo(&second);
    EXPECT_EQ(lineAfter(0), "A");
    editor().removeInfo(&first);
    // With no message left, the last one stays on the line.
    EXPECT_EQ(lineAfter(7500), "A");
}

TEST_F(InfoTest, TheOperatedControlHasTheLineUntilFourSecondsAfterItsRelease) {
    const Point knob = centerOf("knob");
    user->tick();
    user->drag(knob, knob - Point(0, 100));
    // Taken before the automation, so the line is expected to keep the text that the drag left
    // there.
    const std::string readout = control("knob").getTooltip();
    automate("Gain", 1.0f);
    EXPECT_EQ(lineAfter(3950), readout);
    EXPECT_EQ(lineAfter(50), "B");
    // The turns run on behind the control's text: 3950 + 50 + 3500 ms make the 7.5 s after which A
    // follows B, although B was visible for only the last part.
    EXPECT_EQ(lineAfter(3500), "A");
}

using DebugInfoTest = PanelsTest;

TEST_F(DebugInfoTest, StandsBesideTheEditorAndShowsTheLoadOfTheWorkItMeasures) {
    Mission::getUserPreferences().setBool("ShowCPUMeters", true);
    openEditor(R"(<c class="Knob" id="knob" parameter="Gain" x="10" y="10" width="40" height="40"/>)", {300, 200});
    // The panel adds 160 pixels on the left of the 300 that the skin asks for.
    EXPECT_EQ(editor().getRect(), Rect(0, 0, 460, 200));
    EXPECT_EQ(user->getPixel({5, 5}), 0xFFBE32u);
    // The knob's centre is at x = 30 in the skin and at 160 + 30 in the window, so this also
    // checks that the mouse is shifted with the picture.
    user->turnWheel({190, 30}, 1);
    EXPECT_GT(parameter("Gain").getNormalized(), 0.0f);

    auto& panel = dynamic_cast<ControlDebugInfo&>(*editor().getRootControl());
    auto& engine = dynamic_cast<ControlCPUMeter&>(*panel.findControlAt({20, 20}));
    EXPECT_EQ(engine.getLabel(), "engine");
    EXPECT_EQ(panel.findControlAt({20, 150})->getBounds(), Rect(10, 140, 140, 60));
    EXPECT_EQ(engine.getSummary(), "avg 0.00% / peak 0.00%");
    EXPECT_EQ(user->getPixel({12, 12}), 0x00FF00u);

    // Busy for longer than all the ticks around it can take.
    EXPECT_TRUE(waitFor([&] {
        plugin().startCPUMeter(CPUSection::Processing);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        plugin().stopCPUMeter(CPUSection::Processing);
        user->advance(100);
        return engine.getMeter().getPeak() > 0.75;
    }));
    EXPECT_EQ(user->getPixel({12, 12}), 0xFF0000u);
    EXPECT_GT(panel.getMeter(DebugMeter::Editor)->getPeak(), 0.0);

    // The clone copies the readings into a meter of its own instead of pointing to its source's.
    const auto clone = panel.clone();
    const CPUMeter* clonedMeter = dynamic_cast<ControlDebugInfo&>(*clone).getMeter(DebugMeter::Engine);
    EXPECT_NE(clonedMeter, &engine.getMeter());
    EXPECT_EQ(clonedMeter->getPeak(), engine.getMeter().getPeak());
}

}  // namespace
}  // namespace velk::test
