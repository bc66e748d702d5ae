/*
 * Keeps a group of equalizer curves on one frequency axis and one gain scale, and draws their sum
 * as a single line. Initialization gathers the curves, hands them the axis and scale, and marks
 * the sum stale; until then, settings are merely stored. The sum is worked out when drawing or the
 * peak gain asks for it, and kept until invalidateCurves is called. Responses are added as base-2
 * logarithms, since the magnitudes of filters in series multiply.
 */
#include "controls/displays/ControlEQSection.h"

#include "controls/base/SkinReader.h"
#include "controls/displays/ControlEQCurve.h"
#include "core/Rounding.h"
#include "dsp/FastLog.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr float kLineWidth = 1.5f;

/// An edge filter falls for ever, so it has no peak that a scale could hold.
bool countsForPeak(const EQBase* band) {
    if (!band) return false;
    const BandType type = band->getType();
    return type == BandType::Bell || type == BandType::LowShelf || type == BandType::HighShelf;
}

/// The largest factor by which a response boosts or cuts.
float findPeak(std::span<const float> response) {
    // A cut to 0.25 counts as 4, just like a boost to 4, and a flat response gives 1. Magnitudes
    // of 0 are passed over, as their inverse would be infinite.
    float peak = 0.0f;
    for (const float magnitude : response)
        if (magnitude > 0.0f) peak = std::max({peak, magnitude, 1.0f / magnitude});
    return peak;
}

}  // namespace

ControlEQSection::ControlEQSection(Editor* editor, const Rect& bounds) : Control(editor, bounds) {
    clearFlags({ControlFlag::TextEntry, ControlFlag::Focusable});
}

// The decibels and the scale must be copied together: setGainRange ignores a range equal to the
// stored one, and so would never mend a scale left behind.
ControlEQSection::ControlEQSection(const ControlEQSection& other)
    : Control(other), axis_(other.axis_), decibels_(other.decibels_), scale_(other.scale_) {}

std::unique_ptr<Control> ControlEQSection::clone() const {
    return std::make_unique<ControlEQSection>(*this);
}

bool ControlEQSection::read(const Dictionary& entry) {
    Control::read(entry);
    const SkinReader skin(entry);
    const Plugin* plugin = getEditor() ? getEditor()->getPlugin() : nullptr;
    // The axis ends at half the sample rate unless the skin names another limit.
    const float nyquist = plugin ? static_cast<float>(plugin->getSampleRate()) / 2 : kDefaultFrequencyAxis.maximum;
    FrequencyRange axis{kDefaultFrequencyAxis.minimum, nyquist};
    skin.readPositive("minfreq", axis.minimum);
    skin.readPositive("maxfreq", axis.maximum);
    // A range that is empty or reversed is refused as a whole, and the former axis stays.
    if (axis.minimum < axis.maximum)
        setFrequencyRange(axis);
    else
        skin.reject("minfreq");
    return true;
}

void ControlEQSection::initialize() {
    Control::initialize();
    // collectCurves appends, so without this a second initialization would count each curve twice
    // in the sum.
    curves_.clear();
    collectCurves(curves_);
    // This changes nothing in the section itself, but passes the stored axis to the curves just
    // collected.
    setFrequencyRange(axis_);
    applyGainRange();
    invalidateCurves();
}

void ControlEQSection::collectCurves(std::vector<ControlEQCurve*>& curves) const {
    collectDescendants(curves);
}

void ControlEQSection::release() {
    Control::release();
    curves_.clear();
}

void ControlEQSection::setFrequencyRange(FrequencyRange axis) {
    axis_ = axis;
    for (ControlEQCurve* curve : curves_) curve->setFrequencyRange(axis);
    redraw();
}

void ControlEQSection::setGainRange(Interval decibels) {
    // A top of 0 would make the scale infinite, and a negative one would turn it upside down.
    if (decibels == decibels_ || decibels.high <= 0.0f) return;
    decibels_ = decibels;
    scale_ = kDecibelsPerDoubling / decibels.high;
    applyGainRange();
    redraw();
}

void ControlEQSection::applyGainRange() {
    // Undoes the scale: at 0.5, two doublings fit above the middle, so the top edge stands for a
    // magnitude of 4.
    const float magnitudeAtTop = std::exp2(1.0f / scale_);
    for (ControlEQCurve* curve : curves_) {
        curve->setScale(scale_);
        curve->setGainRange({-magnitudeAtTop, magnitudeAtTop});
    }
}

std::pair<int, int> ControlEQSection::getGainRange() const {
    // Derived from the scale, so the result is symmetrical even if the range that was set was not.
    const int decibels = roundToInt(kDecibelsPerDoubling / scale_);
    return {-decibels, decibels};
}

const ControlEQSection::Sum& ControlEQSection::getSum() {
    // Reading the flag also clears it, so the work below is done once for each invalidation.
    if (!std::exchange(sumStale_, false)) return sum_;

    std::vector<float>& doublings = sum_.doublings;
    doublings.clear();
    float peak = 0.0f;
    for (const ControlEQCurve* curve : curves_) {
        const std::span response = curve->getResponse();
        // The first response that is not empty fixes the number of columns; the minimum below
        // keeps one of another length within bounds.
        if (doublings.empty()) doublings.assign(response.size(), 0.0f);
        // Magnitudes of 2 and 0.5 add 1 and -1, which leaves the column flat.
        for (std::size_t column = 0; column < std::min(doublings.size(), response.size()); ++column)
            doublings[column] += fastLog2(response[column]);
        if (countsForPeak(curve->getBand())) peak = std::max(peak, findPeak(response));
    }
    // A peak still at 0, with no bell or shelf counted, becomes minus infinity here; a flat one of
    // 1 becomes 0 decibels.
    sum_.peakGain = kDecibelsPerDoubling * std::log2(peak);
    return sum_;
}

void ControlEQSection::draw(Canvas& canvas, const Rect& /*dirty*/) {
    if (!hasFlags(ControlFlag::Editable, FlagScope::AllInChain)) return;

    const ResponsePlot plot = getPlot();
    std::vector<Vertex> line;
    // The size of the line before each push is the column of the new point.
    for (const float doublings : getCombinedResponse()) line.push_back(plot.locate(line.size(), doublings));
    canvas.drawPolyline(line, Color::white, kLineWidth);
    canvas.setPenColor(Color::black);
    canvas.frameRect(getLocalRect());
}

}  // namespace velk
