/*
 * Draws a live spectrum as bars or as a line, with darker held peaks behind the present levels. A
 * timer drives it: each tick fetches the spectrum, gathers it into bands and feeds one meter for
 * each band, and drawing only reads the meters. Measuring and reading must use the same clock,
 * getTime, or the levels would fall at the wrong speed. The meters and the bands are sized
 * together in initialize, which must run again when the band count changes.
 */
#include "controls/displays/ControlFFTSpectrum.h"

#include "controls/base/SkinReader.h"
#include "core/Random.h"
#include "core/Rounding.h"
#include "core/System.h"
#include "core/bus/TimerMessage.h"
#include "dsp/FastLog.h"
#include "dsp/analysis/SpectrumAnalyzer.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "gui/editor/EditorPreferences.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr FourCC kRefreshTimer = fourCC("CFUt");
constexpr int kMostBands = 8192;  // a band for each column of the widest screen; more only cost memory
constexpr float kPeakHoldSeconds = 5.0f;
constexpr float kPeakDarkening = 0.5f;
// The scale of the height: this many decibels below the top lie at the bottom edge.
constexpr float kDecibelsShown = 36.0f;
constexpr float kDecibelsDrawn = 64.0f;  // A line goes on below the bottom edge, and skips what is lower still.
constexpr float kLineWidth = 2.0f;
constexpr float kNarrowestSeparateBar = 5.0f;  // pixels; narrower bars merge into one area

/// While all is silent, about one tick in ten is enough to show the peaks go.
bool isSilentRedrawDue() {
    return randomInt(0, 10) == 8;
}

}  // namespace

ControlFFTSpectrum::ControlFFTSpectrum(Editor* editor, const Rect& bounds) : Control(editor, bounds) {
    setFlags(ControlFlag::ClickThrough);
    clearFlags({ControlFlag::Editable, ControlFlag::TextEntry, ControlFlag::Focusable});
    // Without an editor, the period in milliseconds comes from the default redraw rate.
    addTimer(kRefreshTimer, editor ? editor->getRedrawPeriod() : 1000 / EditorPreferences{}.redrawRate);
}

std::unique_ptr<Control> ControlFFTSpectrum::clone() const {
    return std::make_unique<ControlFFTSpectrum>(*this);
}

bool ControlFFTSpectrum::read(const Dictionary& entry) {
    // A count out of range leaves the former one in place, at first 256.
    SkinReader(entry).readIf("nrbands", bandCount_, [](int count) { return count > 0 && count <= kMostBands; });
    return Control::read(entry);
}

void ControlFFTSpectrum::initialize() {
    VUMeterPeak meter(getOwner());
    meter.setMode(MeterMode::FastPeak);
    meter.setPeakHoldTime(kPeakHoldSeconds);
    meter.measure(0.0f, getTime());  // Counts from now on the clock of the refresh timer, not on the wall clock.
    // Every band starts as a copy of the one prepared meter, with the same mode, hold time and
    // starting moment.
    meters_ = std::vector(bandCount_, meter);
    bands_.setCount(bandCount_);
    getTimer(kRefreshTimer).restart();
    Control::initialize();
}

void ControlFFTSpectrum::setSpectrumSource(SharedPtr<SpectrumAnalyzer> source) {
    // A null source merely stops the refresh, and the meters stay as they are. With a new one,
    // initialize replaces the meters, so no peak of the former source remains.
    source_ = std::move(source);
    if (!source_) return;
    source_->getSpectrum(spectrum_);  // What it collected while nobody was looking is old.
    initialize();
}

void ControlFFTSpectrum::setFrequencyRange(FrequencyRange axis) {
    if (std::exchange(axis_, axis) == axis) return;
    for (VUMeter& meter : meters_) meter.reset();  // Their held peaks are those of other frequencies.
}

void ControlFFTSpectrum::setDisplayMode(SpectrumStyle style) {
    if (std::exchange(style_, style) != style) redraw();
}

bool ControlFFTSpectrum::receive(const Message& message) {
    if (!isTick(message, kRefreshTimer)) return Control::receive(message);
    // The tick counts as handled even while hidden or without a source, but then nothing is
    // fetched or measured.
    if (source_ && isVisible()) refresh();
    return true;
}

void ControlFFTSpectrum::refresh() {
    const Plugin* plugin = getEditor() ? getEditor()->getPlugin() : nullptr;
    // The sample rate is needed to tell which frequencies the spectrum covers, so without a plugin
    // there is nothing to analyse.
    if (!plugin) return;
    source_->getSpectrum(spectrum_);
    bands_.analyze(spectrum_, static_cast<float>(plugin->getSampleRate()), axis_);
    const double now = getTime();
    // Indexes the levels by the meters, which relies on both having the same count.
    for (std::size_t band = 0; band < meters_.size(); ++band) meters_[band].measure(bands_.getLevels()[band], now);
    // The meters are measured in silence too; only the redraws become rare.
    if (!bands_.isSilent() || isSilentRedrawDue()) redraw();
}

void ControlFFTSpectrum::draw(Canvas& canvas, const Rect& /*dirty*/) {
    if (meters_.size() < 2) return;
    Color peakColor = getForegroundColor();
    peakColor.darken(kPeakDarkening);
    const double now = getTime();
    // Peaks go first, so that the level covers the lower part of each bar and only the stretch up
    // to the peak stays dark.
    drawBands(canvas, peakColor, [](const VUMeter& meter) { return meter.getPeak(); });
    drawBands(canvas, getForegroundColor(), [now](const VUMeter& meter) { return meter.getLevel(now); });
}

double ControlFFTSpectrum::getTime() const {
    Editor* editor = getEditor();
    return editor ? editor->getScheduler().now() : System::getTime();
}

template <class Reading>
void ControlFFTSpectrum::drawBands(Canvas& canvas, const Color& color, Reading readMeter) const {
    const Rect area = getLocalRect();
    // The local area starts at 0, so its right edge is its width. At 1280 pixels, 256 bands are 5
    // wide and get a gap of one pixel; at 512 pixels they are 2 wide and touch.
    const float step = static_cast<float>(area.right) / static_cast<float>(meters_.size());
    const int gap = step >= kNarrowestSeparateBar ? 1 : 0;
    std::vector<Vertex> line;

    canvas.setBrushColor(color);
    for (std::size_t band = 0; band < meters_.size(); ++band) {
        // Decibels below a level of 1, so a larger depth is a quieter band; a level of 1 lies at
        // the top edge.
        const float depth = -kDecibelsPerDoubling * fastLog2(readMeter(meters_[band]));
        if (depth >= kDecibelsDrawn) continue;
        // In an area 200 pixels high, a depth of 18 decibels lies at row 100.
        const Vertex corner{step * static_cast<float>(band), static_cast<float>(area.bottom) * depth / kDecibelsShown};
        if (style_ == SpectrumStyle::Lines) {
            // Points sit at the middle of their bands, so the first band adds one at the left edge
            // for the line to start there.
            if (band == 0) line.push_back(corner);
            line.push_back(corner + Vertex{step / 2.0f, 0.0f});
        } else if (depth < kDecibelsShown) {
            const Point topLeft(roundToInt(corner.x), roundToInt(corner.y));
            // The width is rounded up so that rounded positions leave no holes: bars 2.5 pixels
            // apart are 3 wide and may overlap, while bars 5.5 apart are 6 less the gap.
            canvas.fillRect({topLeft, Point(topLeft.x + roundToInt(std::ceil(step)) - gap, area.bottom)});
        }
    }
    // In bar mode no points were collected, so the line is empty.
    canvas.drawPolyline(line, color, kLineWidth);
}

}  // namespace velk
