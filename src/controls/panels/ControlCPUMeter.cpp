/*
 * Keeps a running measure of load and draws it as a coloured title, a summary and a history graph.
 * The constructor adds a timer that initialize starts; each tick updates the meter and asks for a
 * redraw, and draw reads what the meter holds by then.
 */
#include "controls/panels/ControlCPUMeter.h"

#include "controls/panels/ControlDebugInfo.h"
#include "core/Rounding.h"
#include "core/Text.h"
#include "core/bus/TimerMessage.h"
#include "gui/Canvas.h"

#include <algorithm>

namespace velk {
namespace {

constexpr int kTickPeriodMs = 100;
constexpr int kLineHeight = 12;

}  // namespace

ControlCPUMeter::ControlCPUMeter(unsigned historyLength, Editor* editor, const Rect& bounds)
    : Control(editor, bounds), meter_(historyLength) {
    addTimer(kTickTag, kTickPeriodMs);
}

std::unique_ptr<Control> ControlCPUMeter::clone() const {
    return std::make_unique<ControlCPUMeter>(*this);
}

void ControlCPUMeter::initialize() {
    getTimer(kTickTag).start();
}

bool ControlCPUMeter::receive(const Message& message) {
    if (!isTick(message, kTickTag)) return false;
    meter_.update();
    requestRedraw();
    return true;
}

void ControlCPUMeter::draw(Canvas& canvas, const Rect& /*dirty*/) {
    // Drawing the meters is no part of the editor's own load.
    auto* panel = dynamic_cast<ControlDebugInfo*>(getParent());
    // Must be matched by the resume at the end, so a return in between would leave the editor's
    // meter paused.
    if (panel) panel->pauseMeter(DebugMeter::Editor);

    const Rect area = getLocalRect();
    canvas.setBrushColor(Color::white);
    canvas.fillRect(area);

    Rect line(0, 0, area.getWidth(), kLineHeight);
    canvas.setBrushColor(CPUMeter::getLoadColor(static_cast<float>(meter_.getPeak())));
    canvas.fillRect(line);
    canvas.setFont({});
    canvas.setTextColor(Color::black);
    canvas.drawText(getLabel(), line, {Align::Center, Align::Top});

    drawHistory(canvas);

    // The summary goes on the second line, after the history, so that the graph does not cover it.
    line.offset(0, kLineHeight);
    line.deflate(2, 0);
    canvas.drawText(getSummary(), line, kAlignCentered);
    canvas.setPenColor(Color::black);
    canvas.frameRect(area);

    if (panel) panel->resumeMeter(DebugMeter::Editor);
}

std::string ControlCPUMeter::getSummary() const {
    // The meter gives fractions, so 0.1234 reads as 12.34%.
    return "avg " + toFixed(100.0 * meter_.getAverage(), 2) + "% / peak " + toFixed(100.0 * meter_.getPeak(), 2) + '%';
}

void ControlCPUMeter::drawHistory(Canvas& canvas) const {
    const SeriesStats history = meter_.getHistory();
    const int columns = getLocalRect().getWidth() - 1;
    const int bottom = getLocalRect().getHeight() - 1;
    for (int x = 0; x < columns; ++x) {
        // Spreads the history over the columns: with 200 entries and 100 columns, column 50 shows
        // entry 100. Without columns the loop does not run, so nothing is divided by zero.
        const unsigned group = history.getLength() * static_cast<unsigned>(x) / static_cast<unsigned>(columns);
        // Capped so that a load above 1 does not rise out of the graph. With bottom at 100, a load
        // of 0.25 draws from row 100 up to 75.
        const double load = std::min(history.getMaximum(group), 1.0);
        canvas.setPenColor(CPUMeter::getLoadColor(static_cast<float>(load)));
        canvas.moveTo({x, bottom});
        canvas.lineTo({x, roundToInt((1.0 - load) * bottom)});
    }
}

}  // namespace velk
