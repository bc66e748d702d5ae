/*
 * Turns a complex spectrum into one logarithmic height for each pixel column, and draws the
 * heights as bars from the middle row. The caller's thread leaves a copy of the data and the width
 * under the lock, then wakes the worker. The worker takes them, computes without the lock, and
 * stores the finished curve under it. Readers work on a copy of that curve, so neither side waits
 * for the other's long work.
 */
#include "controls/displays/ControlFFT.h"

#include "core/Rounding.h"
#include "core/bus/SystemMessage.h"
#include "dsp/bands/BandSettings.h"
#include "gui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace velk {
namespace {

constexpr FrequencyRange kAxis{10.0f, 28000.0f};
constexpr float kLowestCeiling = 2.0f;
constexpr float kLowestMagnitude = 0x1p-24f;  // An empty bin must not make the scale infinite.
constexpr int kInitialRangeInDecibels = 10;
constexpr Color kCurveColor = Color::red.withAlpha(0.5f);

/// The magnitude at a position between two bins; beyond the last bin, the last one's.
float interpolateMagnitude(std::span<const float> spectrum, float position) {
    // Needs at least one complete bin, or the subtraction wraps around; computeCurve turns shorter
    // input away.
    const std::size_t last = spectrum.size() / 2 - 1;
    const std::size_t below = std::min(static_cast<std::size_t>(position), last);
    const std::size_t above = std::min(below + 1, last);
    const float fraction = position - std::floor(position);
    // The parts are interpolated before the length is taken, so neighbours of opposite sign
    // cancel: halfway between (1, 0) and (-1, 0) the result is 0.
    return std::hypot(std::lerp(spectrum[2 * below], spectrum[2 * above], fraction),
                      std::lerp(spectrum[2 * below + 1], spectrum[2 * above + 1], fraction));
}

ControlFFT::Curve makeCurve(std::span<const float> spectrum, int columns) {
    const float span = kAxis.maximum - kAxis.minimum;
    const float binsPerHertz = 0.5f * static_cast<float>(spectrum.size()) / span;
    ControlFFT::Curve curve{{}, kLowestCeiling};
    for (int column = 0; column < columns; ++column) {
        // The offset grows by a constant factor from column to column: the first lies at 11 Hz,
        // the middle one near 177 Hz.
        const float hertz = kAxis.minimum + std::pow(span, static_cast<float>(column) / static_cast<float>(columns));
        const float magnitude = interpolateMagnitude(spectrum, hertz * binsPerHertz) / std::numbers::sqrt2_v<float>;
        // An infinite or undefined magnitude counts as 1, whose logarithm of 0 draws nothing away
        // from the middle.
        curve.heights.push_back(std::log2(std::isfinite(magnitude) ? std::max(magnitude, kLowestMagnitude) : 1.0f));
        // The scale is symmetrical and in whole doublings, so a height of -2.3 raises the ceiling
        // to 3.
        curve.ceiling = std::max(curve.ceiling, std::ceil(std::abs(curve.heights.back())));
    }
    return curve;
}

}  // namespace

ControlFFT::ControlFFT(Editor* editor, const Rect& bounds) : ControlValue(editor, bounds) {
    clearFlags(ControlFlag::TextEntry);
}

// Goes through getCurve for its lock, as the other control's worker may be storing a curve at this
// moment.
ControlFFT::ControlFFT(const ControlFFT& other) : ControlValue(other), curve_(other.getCurve()) {}

std::unique_ptr<Control> ControlFFT::clone() const {
    return std::make_unique<ControlFFT>(*this);
}

void ControlFFT::setData(std::span<const float> spectrum) {
    if (worker_ && worker_->isBusy()) return;
    {
        // The width is read here so that the worker need not touch the bounds. The lock ends with
        // this block, before the worker is woken and wants it.
        const ScopedLock lock(lock_);
        input_.assign(spectrum.begin(), spectrum.end());
        columns_ = getLocalRect().getWidth();
    }
    if (worker_) {
        worker_->trigger();
    } else {
        // It starts on the data that called for it.
        worker_ = std::make_unique<Thread>(this, SystemMessage(this, SystemCode::DeferredWork), Thread::Start::Now);
    }
}

bool ControlFFT::receive(const Message& message) {
    if (!message.is(SystemCode::DeferredWork)) return ControlValue::receive(message);
    computeCurve();
    return true;
}

void ControlFFT::computeCurve() {
    // Moving the input out leaves it empty, so the same data is not worked on twice, and the lock
    // is held only for the exchange.
    const auto [spectrum, columns] = [this] {
        const ScopedLock lock(lock_);
        return std::pair(std::exchange(input_, {}), columns_);
    }();
    if (spectrum.size() < 2) return;

    Curve curve = makeCurve(spectrum, columns);
    const ScopedLock lock(lock_);
    curve_ = std::move(curve);
    redraw();
}

ControlFFT::Curve ControlFFT::getCurve() const {
    const ScopedLock lock(lock_);
    return curve_;
}

int ControlFFT::getRangeInDecibels() const {
    const Curve curve = getCurve();
    // A ceiling of 3 means three doublings either way; before the first curve there is only the
    // initial value.
    return curve.heights.empty() ? kInitialRangeInDecibels : roundToInt(kDecibelsPerDoubling * curve.ceiling);
}

void ControlFFT::draw(Canvas& canvas, const Rect& /*dirty*/) {
    const Curve curve = getCurve();
    if (curve.heights.size() < 2) return;
    const int middle = (getLocalRect().getHeight() - 1) / 2;
    for (int column = 0; column < std::ssize(curve.heights); ++column) {
        // With the middle at row 50 and a ceiling of 2, a height of 1 ends at row 25 and one of -1
        // at row 75.
        const int row = roundToInt((1.0f - curve.heights[column] / curve.ceiling) * static_cast<float>(middle));
        canvas.blendRect({column, middle, 1, row - middle}, kCurveColor);
    }
}

}  // namespace velk
