/*
 * Draws a line for the part of the combined response that the dynamic equalizer applies at the
 * moment. A timer drives it: each tick asks for a redraw while the line is shown, and the paint
 * fetches the engine's gains. These lie evenly in frequency but the columns logarithmically, so
 * each column finds its place between two gains.
 */
#include "eq/editor/ControlEQSection.h"

#include "core/bus/TimerMessage.h"
#include "eq/Engine.h"
#include "eq/Keys.h"
#include "eq/editor/Editor.h"
#include "gui/Canvas.h"
#include "gui/editor/EditorPreferences.h"
#include "params/Settings.h"
#include "plugin/Plugin.h"

#include <cmath>

namespace ZVK {

using namespace velk;

namespace {

constexpr FourCC kRefreshTimer = fourCC("ZVdc");
constexpr Color kDynamicCurveColor(128, 128, 128);
constexpr float kDynamicCurveWidth = 1.5f;

}  // namespace

ControlEQSection::ControlEQSection(velk::Editor* editor, const Rect& bounds) : velk::ControlEQSection(editor, bounds) {
    // Without an editor, the period comes from default preferences.
    addTimer(kRefreshTimer, editor ? editor->getRedrawPeriod() : EditorPreferences().getRedrawPeriod());
}

std::unique_ptr<Control> ControlEQSection::clone() const {
    return std::make_unique<ControlEQSection>(*this);
}

void ControlEQSection::initialize() {
    velk::ControlEQSection::initialize();
    getTimer(kRefreshTimer).restart();  // In step with the spectrum's, so that one paint serves both.
}

void ControlEQSection::setShowDynamicCurve(bool show) {
    // The screen calls this on each of its updates, so only a real change causes a redraw.
    if (std::exchange(showDynamicCurve_, show) != show) redraw();
}

bool ControlEQSection::isDynamicCurveShown() const {
    return showDynamicCurve_ && hasFlags(ControlFlag::Editable, FlagScope::AllInChain);
}

bool ControlEQSection::receive(const Message& message) {
    if (!isTick(message, kRefreshTimer)) return velk::ControlEQSection::receive(message);
    if (isDynamicCurveShown()) redraw();
    return true;
}

void ControlEQSection::drawBackground(Canvas& canvas, const Rect& /*dirty*/) {
    if (!isDynamicCurveShown()) return;

    const std::span gains = getEngineOf(*this).getDynamicCurve();
    const std::span response = getCombinedResponse();
    const bool invertCuts = getSettings()->getBool(Key::DynamicEQInvertCuts);
    // The gains span 0 to half the sample rate. With 1024 of them at 48000 Hz, 1000 Hz falls at
    // 42.67, two thirds of the way from gain 42 to gain 43.
    const float binsPerHertz =
        2.0f * static_cast<float>(gains.size()) / static_cast<float>(getPlugin()->getSampleRate());
    const Interval columns{0.0f, static_cast<float>(response.size())};
    const ResponsePlot plot = getPlot();

    std::vector<Vertex> line;
    for (std::size_t column = 0; column < response.size(); ++column) {
        const float bin = linearToLog(columns, static_cast<float>(column), getFrequencyRange()) * binsPerHertz;
        const auto below = static_cast<std::size_t>(bin);
        // Frequency rises with the column, so later columns lack a gain above them too. With no
        // gains at all, the line stays empty.
        if (below + 1 >= gains.size()) break;
        // A low bin is many columns wide, and would show as a step.
        const float gain = std::lerp(gains[below], gains[below + 1], bin - static_cast<float>(below));
        // A gain of 1 flattens the line, and 0.25 leaves 9 dB of a 12 dB boost. For inverted cuts
        // the gain itself counts: 0.25 turns -12 dB into -3 dB.
        const float depth = invertCuts && response[column] < 0.0f ? gain : 1.0f - gain;
        line.push_back(plot.locate(column, depth * response[column]));
    }
    canvas.drawPolyline(line, kDynamicCurveColor, kDynamicCurveWidth);
}

}  // namespace ZVK
