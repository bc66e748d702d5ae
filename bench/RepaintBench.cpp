// What the editor's tick costs with nothing, one knob and everything to paint, and what an open editor adds to a
// host's parameter change.

#include "bench/support/Figures.h"
#include "support/EditorTest.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace velk::test {
namespace {

constexpr Point kEditorSize{1000, 660};
constexpr int kKnobCount = 40;
constexpr int kKnobSize = 40;

// Counts the calls of paint on their way to the base class. The second using declaration keeps the
// base's other overloads of paint visible, which the override would hide.
class CountingEditor : public Editor {
public:
    using Editor::Editor;
    using Editor::paint;

    void paint(Canvas* canvas, const Rect& rect) override {
        ++paints;
        Editor::paint(canvas, rect);
    }

    int paints = 0;
};

/// An editor of the product's size: a background image, and forty filmstrip knobs with their readouts.
struct Rig : EditorTest {
    Rig() {
        // The height of 660 divided by 3 stays below 220, so the row changes the lowest byte only.
        addBitmap("wall", kEditorSize, [](Point p) { return 0xFF000000 | p.y / 3; });
        addBitmap(
            "strip", {kKnobSize, 64 * kKnobSize}, [](Point p) { return 0xC0000000 | p.y; }, R"(frames="64")");
        std::string parameters;
        std::string controls = R"(<c class="Container" background="wall" zorder="200"/>)";
        for (int i = 0; i < kKnobCount; ++i) {
            // Ten knobs to a row and four rows: the last, number 39, sits at 20 + 9 * 95 = 875 and
            // 20 + 3 * 150 = 470, so it and its readout fit the editor.
            const Point at{20 + i % 10 * 95, 20 + i / 10 * 150};
            parameters += formatString(R"(<P%d class="ParameterValue" type="float" name="P" minval="0" maxval="1")"
                                       R"( scope="module" automatable="true"/>)",
                                       i);
            controls +=
                formatString(R"(<c class="Knob" parameter="P%d" handle="strip" x="%d" y="%d"/>)", i, at.x, at.y);
            controls += formatString(R"(<c class="TextValue" parameter="P%d" x="%d" y="%d" width="60" height="16"/>)",
                                     i, at.x, at.y + kKnobSize);
        }
        // The order matters: the controls name parameters that must exist, and their description
        // must be written before the editor that shows them is made.
        startPlugin(parameters);
        installation.writeResource("Controls.xml", makeControls(controls, kEditorSize));
        view = std::make_unique<CountingEditor>(&plugin(), module());
        window.emplace(*view);
        knob = &parameter("P15");
    }

    // GoogleTest leaves this pure virtual, so a fixture used outside a test has to define it.
    void TestBody() override {}
    // Steps by 0.01 and wraps from 0.99 to 0, so the value differs at each call.
    void moveKnob() { knob->setNormalized(static_cast<float>(++step % 100) * 0.01f, Source::Host); }

    std::unique_ptr<CountingEditor> view;
    // Declared after the view, so the window is destroyed before the editor that it refers to.
    std::optional<OpenEditor> window;
    Parameter* knob = nullptr;
    int step = 0;
};

void restingTick(benchmark::State& state) {
    Rig rig;
    // Opening the window may have painted already; only what follows counts.
    rig.view->paints = 0;
    for (auto _ : state) rig.window->advance(50);
    bench::report("paints of an editor with nothing dirty", rig.view->paints, 0);
}

void movingKnob(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.moveKnob();
        rig.window->tick();
    }
}

void fullRepaint(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.view->invalidateAll();
        rig.window->tick();
    }
}

void automation(benchmark::State& state, bool open) {
    Rig rig;
    if (!open) rig.view->close();
    // The changes come from a thread other than the editor's, as a host's automation may.
    // Control::redraw then posts a task instead of marking the area itself. The whole timing loop
    // runs in there, and join keeps the rig alive until it ends.
    std::thread([&] {
        for (auto _ : state) rig.moveKnob();
    }).join();
}

BENCHMARK(restingTick);
BENCHMARK(movingKnob);
BENCHMARK(fullRepaint);
BENCHMARK_CAPTURE(automation, open, true);
BENCHMARK_CAPTURE(automation, closed, false);

const bench::Ratio kKnobCost{"one moving knob / a full repaint", "movingKnob", "fullRepaint", 0.1};
const bench::Ratio kOpenCost{"automation, editor open / closed", "automation/open", "automation/closed", 1.2};

}  // namespace
}  // namespace velk::test
