/*
 * Converts a parameter's linear amplitude to decibels and draws it with a peak that is held for a
 * while. Level messages pass through receive to onLevel, which stores level and peak; timer ticks
 * pass to onTick, which asks for redraws and lets the peak drop. Drawing maps the stored values to
 * 0..1 with toPosition and then picks the bitmap or the plain bar. The constructor adds the timer,
 * and initialize starts it.
 */
#include "controls/displays/ControlVUMeter.h"

#include "controls/base/SkinReader.h"
#include "core/Rounding.h"
#include "core/bus/ParameterMessage.h"
#include "core/bus/TimerMessage.h"
#include "dsp/FastLog.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "gui/editor/EditorPreferences.h"

#include <algorithm>

namespace velk {
namespace {

constexpr FourCC kRefreshTimer = fourCC("CVUt");
constexpr int kPeakMarkSize = 2;
constexpr float kPeakBarBrightness = 0.75f;

int share(int length, float fraction) {
    return roundToInt(static_cast<float>(length) * fraction);
}

/// Keeps the peak mark in step with a bitmap whose segments are two pixels long.
int toEven(int position) {
    return position & ~1;
}

}  // namespace

ControlVUMeter::ControlVUMeter(Editor* editor) : ControlValue(editor) {
    addTimer(kRefreshTimer, editor ? editor->getRedrawPeriod() : EditorPreferences().getRedrawPeriod());
}

std::unique_ptr<Control> ControlVUMeter::clone() const {
    return std::make_unique<ControlVUMeter>(*this);
}

bool ControlVUMeter::read(const Dictionary& entry) {
    // The scale comes first: the parameter reports its level as soon as the base has bound it.
    const SkinReader skin(entry);
    float minimum = minimum_;
    float maximum = maximum_;
    // When readSpan returns false the range stays as it was, which on a new meter is -36 to 3 dB.
    if (skin.readSpan("mindB", minimum, "maxdB", maximum)) setRange(minimum, maximum);

    ControlValue::read(entry);
    skin.readBitmap("handle", handle_);
    takeSizeOf(handle_.get());
    return true;
}

void ControlVUMeter::setRange(float minimum, float maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void ControlVUMeter::initialize() {
    clearFlags({ControlFlag::Editable, ControlFlag::TextEntry});
    getTimer(kRefreshTimer).start();
    ControlValue::initialize();
}

bool ControlVUMeter::receive(const Message& message) {
    const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    if (change && isFromOwnParameter(*change)) {
        onLevel(change->data.asFloat());
        return true;
    }
    if (isTick(message, kRefreshTimer)) {
        onTick(static_cast<float>(message.as<TimerMessage>()->delta));
        return true;
    }
    return ControlValue::receive(message);
}

void ControlVUMeter::onLevel(float amplitude) {
    // An amplitude of 1 gives 0 dB and 0.5 about -6 dB. With the bottom at -36 dB, 0.001 would
    // give -60 and is stored as -36.
    const float level = std::max(20.0f * fastLog10(amplitude), minimum_.load());
    level_ = level;
    // A level equal to the peak does not restart the hold; the countdown simply runs on.
    if (peak_ < level) {
        peak_ = level;
        holdLeft_ = kHoldSeconds;
    }
}

void ControlVUMeter::onTick(float seconds) {
    // With the peak at or under the bottom there is nothing to show, so an idle meter asks for no
    // redraws.
    if (peak_ > minimum_) redraw();
    holdLeft_ = holdLeft_ - seconds;
    if (holdLeft_ > 0.0f) return;
    // Falling no lower than the level leaves a peak above the bottom for as long as there is something to erase.
    peak_ = level_.load();
    holdLeft_ = kHoldSeconds;
}

float ControlVUMeter::toPosition(float decibels) const {
    // On a scale from -36 to 3 dB, -6 lands at 30/39, about 0.77. The limits must differ, since
    // their distance is the divisor.
    return Color::clampUnit((decibels - minimum_) / (maximum_ - minimum_));
}

void ControlVUMeter::draw(Canvas& canvas, const Rect& /*dirty*/) {
    const float level = toPosition(level_);
    // onLevel stores the level before the peak, so a draw between the two would otherwise see a
    // peak below the level.
    const float peak = std::max(level, toPosition(peak_));
    if (handle_ && handle_->getFrameCount() >= 2)
        drawFrames(canvas, level, peak);
    else
        drawBar(canvas, level, peak);
}

void ControlVUMeter::drawFrames(Canvas& canvas, float level, float peak) const {
    const Rect dark = handle_->getFrame(0);
    const Rect lit = handle_->getFrame(1);
    const int width = dark.getWidth();
    const int height = dark.getHeight();
    const auto drawPart = [&](const Rect& frame, const Rect& part) {
        // Parts are relative to the frame. Clipping keeps a peak mark that sticks out, such as one
        // at column -1, from taking pixels outside its frame.
        const Rect inside = part.getIntersection(frame.getExtent());
        if (!inside.isEmpty()) canvas.drawBitmap(*handle_, inside + frame.getTopLeft(), inside);
    };

    if (handle_->getBounds().getWidth() > handle_->getBounds().getHeight()) {
        const int edge = share(width, level);
        drawPart(dark, {edge, 0, width - edge, height});
        drawPart(lit, {0, 0, edge, height});
        if (peak > 0.0f) drawPart(lit, {toEven(share(width, peak)) - 1, 0, kPeakMarkSize, height});
    } else {
        // Rows count downwards, so the dark share is measured from the top: a level of 0.77 on 100
        // rows puts the edge at row 23, with lit from there down.
        const int edge = share(height, 1.0f - level);
        drawPart(dark, {0, 0, width, edge});
        drawPart(lit, {0, edge, width, height - edge});
        if (peak > 0.0f) drawPart(lit, {0, toEven(share(height, 1.0f - peak)), width, kPeakMarkSize});
    }
}

void ControlVUMeter::drawBar(Canvas& canvas, float level, float peak) const {
    const Rect area = getLocalRect();
    const int levelRow = share(area.bottom, 1.0f - level);
    const int peakRow = share(area.bottom, 1.0f - peak);
    canvas.setBrushColor(getForegroundColor());
    canvas.fillRect(Rect::fromEdges(0, levelRow, area.right, area.bottom));
    canvas.setBrushColor(getForegroundColor() * kPeakBarBrightness);
    canvas.fillRect(Rect::fromEdges(0, peakRow, area.right, levelRow));
}

}  // namespace velk
