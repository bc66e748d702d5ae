/*
 * Follows an open editor through its working life: painting by dirty regions, queued messages,
 * tasks, timers, and what is held and released on opening and closing. The user object stands for
 * the host's window and clock, and its tick() is the moment at which pending work is done. Other
 * threads only leave work behind for that tick, which is why the tests join them first and look at
 * the result after it. Probes count their paints, and a few counters watch GDI objects and heap
 * use.
 */
#include "core/bus/MidiMessage.h"
#include "core/bus/ResourceMessage.h"
#include "core/bus/TimerMessage.h"
#include "gui/Canvas.h"
#include "gui/Probe.h"
#include "gui/WindowClass.h"
#include "gui/graphics/GdiObject.h"
#include "support/AllocationCounter.h"

#include <gmock/gmock.h>
#include <windows.h>

#include <thread>

namespace velk::test {
namespace {

using testing::ElementsAre;

// The outer two share a parameter and the middle one has none, so a change of Gain must repaint
// the first and the last.
constexpr auto kThreeProbes = R"(
    <c class="Probe" id="left" parameter="Gain" x="10" y="10" width="40" height="40" background="#ff0000"/>
    <c class="Probe" id="middle" x="100" y="100" width="40" height="40"/>
    <c class="Probe" id="right" parameter="Gain" x="300" y="200" width="40" height="40"/>)";

class Editing : public ProbeTest {
protected:
    std::vector<int> takePaints() {
        std::vector<int> counts;
        // Reads and clears in one step, so each call tells the paints since the previous one.
        for (const char* id : {"left", "middle", "right"}) counts.push_back(std::exchange(probe(id).paints, 0));
        return counts;
    }
};

TEST(DirtyRegion, KeepsNoRectangleThatLiesInsideAnother) {
    DirtyRegion region;
    // The second lies inside the first and the fourth is empty, so neither is kept. The last
    // swallows the first, which leaves two.
    for (const Rect& rect :
         {Rect(0, 0, 10, 10), Rect(2, 2, 3, 3), Rect(50, 0, 5, 5), Rect(90, 0, 0, 5), Rect(0, 0, 20, 20)})
        region.add(rect);
    EXPECT_THAT(region.take(), ElementsAre(Rect(50, 0, 5, 5), Rect(0, 0, 20, 20)));
    EXPECT_TRUE(region.isEmpty());
}

TEST_F(Editing, ATickPaintsWhatIsDirtyAndNothingElse) {
    openEditor(kThreeProbes);
    EXPECT_THAT(takePaints(), ElementsAre(1, 1, 1));
    EXPECT_EQ(user->getPixel({20, 20}), 0xFF0000u);
    EXPECT_THAT(takePaints(), ElementsAre(0, 0, 0));

    // Hosts may automate from a thread of their own. The change can only mark the controls there;
    // painting is left to the tick.
    std::thread([&] { parameter("Gain").setNormalized(0.5f, Source::Host); }).join();
    user->tick();
    EXPECT_THAT(takePaints(), ElementsAre(1, 0, 1));

    Mission::getResources()->broadcast(ResourceMessage(nullptr, ResourceCode::SkinChanged, {}));
    user->tick();
    EXPECT_THAT(takePaints(), ElementsAre(1, 1, 1));
}

TEST_F(Editing, APaintRequestOfTheSystemWaitsForTheNextTick) {
    openEditor(kThreeProbes);
    // Clears what opening left invalid, so that only the rectangle exposed below, inside the
    // middle probe, can cause a paint.
    ValidateRect(user->getWindow(), nullptr);
    takePaints();
    const RECT exposed{105, 105, 110, 110};
    // RDW_UPDATENOW delivers WM_PAINT before the call returns, and even then no control is painted
    // yet.
    RedrawWindow(user->getWindow(), &exposed, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_THAT(takePaints(), ElementsAre(0, 0, 0));
    user->tick();
    EXPECT_THAT(takePaints(), ElementsAre(0, 1, 0));
}

TEST_F(Editing, PaintsIntoADeviceContextOfTheHost) {
    openEditor(kThreeProbes);
    Canvas hostsOwn(editor().getRect());
    editor().paintInto(hostsOwn.getDC());
    // The buffer is indexed by row first: this is inside the red probe, the other pixel is in the
    // corner that no control covers.
    EXPECT_EQ(hostsOwn.getPixels().row(20)[20] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(hostsOwn.getPixels().row(290)[390] & 0xFFFFFF, 0u);
}

TEST_F(Editing, TheNewestTwentyQueuedMessagesArriveAtTheNextTickEvenWithNothingDirty) {
    struct Receiver : Settings {
        bool receive(const Message& message) override { return numbers.push_back(message.data.asInt()), true; }
        std::vector<int> numbers;
    } receiver;
    const auto queue = [&](int number) { editor().queueMessage(TimerMessage(nullptr, 0, number), &receiver); };

    openEditor("");
    queue(-1);
    editor().close();
    queue(-2);
    user->reopen();
    // Makes 21 messages for 20 places, so number 0 has to go. Neither may -1, queued before the
    // closing, nor -2, queued during it, arrive.
    for (int number = 0; number <= 20; ++number) queue(number);
    user->tick();

    ASSERT_EQ(receiver.numbers.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(receiver.numbers[i], i + 1);
}

TEST_F(Editing, ATaskPostedFromAnotherThreadRunsOnceOnTheEditorsAndWaitsWhileItIsClosed) {
    openEditor("");
    int runs = 0;
    // A run on the wrong thread of an open editor adds 100 and cannot be mistaken for an extra
    // run.
    EditorTask task(&editor(), [&] { runs += editor().isOpen() && !editor().isEditorThread() ? 100 : 1; });
    // Two posts before the task gets its turn are to become one run.
    const auto postTwice = [&] { std::thread([&] { task.post(), task.post(); }).join(); };

    postTwice();
    EXPECT_EQ(runs, 0);
    user->advance(100);
    EXPECT_EQ(runs, 1);

    editor().close();
    postTwice();
    editor().idle();
    EXPECT_EQ(runs, 1);
    // The waiting task is caught up by reopening itself, without a tick.
    user->reopen();
    EXPECT_EQ(runs, 2);
}

TEST_F(Editing, ATimerKeepsItsRateBetweenFramesAndStandsStillWhileTheEditorIsClosed) {
    struct Counter : Radio {
        bool receive(const Message& message) override { return ticks += isTick(message, fourCC("test")), true; }
        int ticks = 0;
    } periodic, once;
    openEditor("");
    EditorTimer periodicTimer(&editor(), periodic, fourCC("test"), 83);
    EditorTimer oneShot(&editor(), once, fourCC("test"), 500, EditorTimer::Mode::OneShot);
    periodicTimer.start();
    oneShot.start();

    // 12 * 83 = 996 ms fit into the second. Rounding each period up to whole frames would lose
    // some of them.
    user->advance(1000);
    EXPECT_EQ(periodic.ticks, 12);
    EXPECT_EQ(once.ticks, 1);
    EXPECT_FALSE(oneShot.isRunning());

    editor().close();
    user->advance(1000);
    editor().idle();
    EXPECT_EQ(periodic.ticks, 12);
    user->reopen();
    // Yields a single tick: the second spent closed is not made up for.
    user->tick();
    EXPECT_EQ(periodic.ticks, 13);
}

TEST_F(Editing, AControllerAssignedInTheControlsFileMovesItsControlWithoutAllocatingOnTheMidiThread) {
    openEditor(R"(<c class="Knob" parameter="Gain" width="40" height="40" midi="7" defval="0.25"/>)");
    EXPECT_FLOAT_EQ(parameter("Gain").getNormalized(), 0.25f);
    std::thread([&] {
        // Created inside the thread, so starting the thread is not counted. Controller 8 is
        // assigned to nothing and has to pass just as quietly.
        const AllocationCounter heap;
        plugin().processController(7, 0.75f, 0);
        plugin().processController(8, 0.1f, 0);
        EXPECT_EQ(heap.getCount(), 0);
    }).join();
    // The new value may wait for this tick, since the MIDI thread must not allocate.
    user->tick();
    EXPECT_FLOAT_EQ(parameter("Gain").getNormalized(), 0.75f);
}

TEST_F(Editing, TheWindowClassStaysUntilTheLastEditorCloses) {
    openEditor(kThreeProbes);
    const PluginInfo& info = Mission::getPluginInfo();
    const std::wstring name = toWide(info.getVendor() + ' ' + info.getProductName());
    TestHost otherHost;
    {
        OpenEditor other(otherHost.createEditor());
        // The first editor goes while the second still uses the shared class; only the end of this
        // scope closes the last one.
        editor().close();
        EXPECT_TRUE(WindowClass::isRegistered(name));
        EXPECT_EQ(other.getPixel({20, 20}), 0xFF0000u);
    }
    EXPECT_FALSE(WindowClass::isRegistered(name));
}

TEST_F(Editing, AnEditorThatGetsNoWindowStaysClosedAndHoldsNothing) {
    openEditor(kThreeProbes);
    editor().close();
    bool ended = false;
    Lifeline lifeline([&ended] { ended = true; });
    editor().setLifeline(&lifeline);

    const auto gone = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x7FF0FF0));
    // If the made-up handle did belong to a window, the rest would prove nothing, so the test
    // stops here.
    ASSERT_FALSE(IsWindow(gone));
    editor().open(gone);
    EXPECT_FALSE(editor().isOpen());
    EXPECT_EQ(editor().getCanvas(), nullptr);
    const PluginInfo& info = Mission::getPluginInfo();
    EXPECT_FALSE(WindowClass::isRegistered(toWide(info.getVendor() + ' ' + info.getProductName())));
    // The callback runs once the line is cut and nobody holds it. A hold left over from the failed
    // open() would keep it from running.
    lifeline.cut();
    EXPECT_TRUE(ended) << "the instance would outlive the host's close";
    // The editor lives longer than the local lifeline and must not keep a pointer to it.
    editor().setLifeline(nullptr);
}

TEST_F(Editing, AnExceptionFromAControlStopsAtTheWindowProcedure) {
    openEditor(kThreeProbes);
    // The window procedure is called by Windows, and an exception must not unwind through the
    // system's frames. It has to end up in the log.
    probe("left").answer = [](const WindowMessage&) -> bool { throw std::runtime_error("broken control"); };
    user->moveTo({20, 20});
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("broken control"));
}

using EditingSlow = Editing;

TEST_F(EditingSlow, OpeningAndClosingUnderAutomationLeaksNothing) {
    addBitmap(
        "strip", {20, 80}, [](Point p) { return 0xFF000000 | p.y; }, R"(frames="4")");
    Mission::getUserPreferences().setBool("ShowCPUMeters", true);
    openEditor(R"(
        <c class="Knob" id="knob" parameter="Gain" x="10" y="10" width="40" height="40" tooltip="Louder"/>
        <c class="Knob" parameter="Gain" x="60" y="10" handle="strip" transparency="0.5"/>
        <c class="Container" parameter="On" y="60" width="200" height="40"><controls>
            <c class="Text" parameter="Mode" width="10" height="20" autoscroll="true"/>
            <c class="PopupMenu" parameter="Mode" x="50" width="60" height="20"/>
        </controls></c>
        <c class="Text" id="special::textdisplay" y="280" width="400" height="20"/>
        <c class="Help" id="special::help"/>)");
    // Keeps the parameters moving through 0, 0.5 and 1 during opening and closing. As the last
    // object with a thread, it is stopped and joined when the test ends, before the fixture goes.
    const std::jthread automation([&](const std::stop_token& stop) {
        for (int step = 0; !stop.stop_requested(); ++step, std::this_thread::yield())
            for (const char* name : {"Gain", "On", "Mode"})
                parameter(name).setNormalized(step % 3 * 0.5f, Source::Host);
    });
    const auto cycle = [&](int count) {
        for (int i = 0; i < count; ++i) {
            user->reopen();
            // There is no release, so each round closes the editor in the middle of a gesture.
            user->press(centerOf("knob"));
            user->advance(100);
            editor().close();
        }
    };

    // Fills the caches first; what they keep would otherwise look like a leak.
    cycle(10);
    const int gdiObjects = countGdiObjects();
    const AllocationCounter heap;
    cycle(200);
    EXPECT_EQ(countGdiObjects(), gdiObjects);
    // A few texts may have outgrown their strings; a leak would count in hundreds.
    EXPECT_LT(heap.getAllocations() - heap.getReleases(), 10);
}

}  // namespace
}  // namespace velk::test
