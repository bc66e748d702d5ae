/*
 * Keeps the frequency axis and the gain range of the sections in step, and the spectrum on the
 * same axis. Initialization gathers the sections and tunes in to their parameters and bands;
 * messages from those only request an update, and update() then settles the dynamic curves and the
 * gain range. The axis takes a shorter path: a press notes where it stood, a drag computes a new
 * one from there, and setAxis() hands it on at once. Painting reads this state and at most
 * requests an update.
 */
#include "eq/editor/ControlEQScreen.h"

#include "controls/displays/ControlEQCurve.h"
#include "controls/displays/ControlFFTSpectrum.h"
#include "core/System.h"
#include "core/Text.h"
#include "eq/Engine.h"
#include "eq/Keys.h"
#include "eq/editor/ControlEQSection.h"
#include "eq/editor/ControlIds.h"
#include "eq/editor/Editor.h"
#include "gui/Canvas.h"
#include "params/ParameterEnum.h"
#include "params/Settings.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ZVK {

using namespace velk;

namespace {

// Both the subscription in initialize() and the filter in receive() use this list, so a further
// key that update() depends on has to be added only here.
constexpr std::array kFollowedKeys{Key::Bypass, Key::DisplayRangedB, Key::DynamicEQEnabled, Key::ShowDynamicCurve};
constexpr unsigned kAutomaticRange = 0;  // the index of that choice

constexpr float kZoomOctavesPerPixel = 0.02f;
constexpr float kFineOctavesPerPixel = 0.005f;
constexpr float kNarrowestAxis = 2.0f;  // an octave

constexpr float kMinorLineBrightness = 0.66f;
// From the foot of its line: after it, or before it at the right edge.
constexpr Rect kLabelBox(3, -17, 40, 15);
constexpr Rect kLabelBoxBefore(-43, -17, 40, 15);
constexpr Alignment kAlignBottomRight{Align::Right, Align::Bottom};

/// The first of the ranges that is above the peak, else the largest; 0 when there is none.
long chooseRange(const ParameterEnum<long>& ranges, float peak) {
    long largest = 0;
    for (int index = 0; index < ranges.getStepCount(); ++index) {
        const long range = ranges.getValueAt(index);
        if (range > 0 && static_cast<float>(range) > peak) return range;
        largest = std::max(largest, range);
    }
    return largest;
}

}  // namespace

ControlEQScreen::ControlEQScreen(velk::Editor* editor, const Rect& bounds) : ControlContainer(editor, bounds) {
    setFlags(ControlFlag::Focusable);
}

std::unique_ptr<Control> ControlEQScreen::clone() const {
    return std::make_unique<ControlEQScreen>(*this);
}

void ControlEQScreen::initialize() {
    ControlContainer::initialize();
    // The sections, the plot area and the spectrum must all be found before setAxis() runs, which
    // lays out the grid over that area and passes the axis to the others.
    sections_.clear();
    collectDescendants(sections_);
    if (!sections_.empty()) plotArea_ = sections_.front()->getBounds();
    const velk::Editor* editor = getEditor();
    spectrum_ = editor ? dynamic_cast<ControlFFTSpectrum*>(editor->findControl(ControlId::Spectrum)) : nullptr;
    if (spectrum_) spectrum_->setSpectrumSource(getEngineOf(*this).getSpectrumAnalyzer());
    // Applies the present axis, not the default: a copied screen brings its own along, which its
    // sections have yet to be told.
    setAxis(axis_);

    for (const auto key : kFollowedKeys) follow(key);
    std::vector<velk::ControlEQCurve*> curves;
    for (const ControlEQSection* section : sections_) {
        // update() reads this switch from each section's settings, so following the screen's own
        // is not enough.
        tuneIn(section->getSettings()->findParameter(Key::DynamicEQEnabled));
        section->collectCurves(curves);
    }
    for (const velk::ControlEQCurve* curve : curves) tuneIn(curve->getBand());
}

bool ControlEQScreen::receive(const Message& message) {
    if (message.is(PluginCode::EffectChanged)) {  // from a band that a curve shows
        // Set before the request, or an update running in between would miss it. The next update
        // clears it and asks for one more, which finds it clear and stops there.
        curvesChanging_ = true;
        requestUpdate();
        return true;
    }
    const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    if (change && std::ranges::count(kFollowedKeys, change->name) != 0) {
        requestUpdate();
        return true;
    }
    const auto* mouse = message.as<WindowMessage>();
    if (mouse && hasFlags(ControlFlag::Editable, FlagScope::AllInChain)) {
        switch (mouse->getCode()) {
        case WindowCode::LeftDown:
        case WindowCode::RightDown: return onPress(*mouse);
        case WindowCode::PointerDragged: onDrag(mouse->point); return true;
        case WindowCode::LeftUp:
        case WindowCode::RightUp: System::setCursor(System::Cursor::Arrow); return true;
        default: break;
        }
    }
    // Not to the container, which would hand the end of a drag to whatever handle lies under the pointer.
    return Control::receive(message);  // NOLINT(bugprone-parent-virtual-call)
}

void ControlEQScreen::update() {
    ControlContainer::update();
    const bool wanted = getSettings()->getBool(Key::ShowDynamicCurve) && !getSettings()->getBool(Key::Bypass);
    for (ControlEQSection* section : sections_)
        section->setShowDynamicCurve(wanted && section->getSettings()->getBool(Key::DynamicEQEnabled));
    // The curves take a band's change in tasks of their own, which may run after this one; so look once more then.
    if (curvesChanging_.exchange(false)) requestUpdate();
    updateGainRange();
}

// The frequency axis

bool ControlEQScreen::onPress(const WindowMessage& press) {
    if (!plotArea_.contains(press.point)) return false;
    // Has to come before the axis is noted, so that a drag after a Ctrl-press starts from the full
    // axis.
    if (System::isKeyDown(System::VirtualKey::Control)) setAxis(getWidestAxis());
    pressPoint_ = press.point;
    axisAtPress_ = axis_;
    System::setCursor(System::Cursor::Hand);
    return true;
}

// Computes from the state at the press, so moving back restores the axis. Take 200 to 3200 Hz,
// four octaves, on a screen 400 pixels wide: 100 pixels to the right pan by one octave, to 100 to
// 1600 Hz. Dragging 50 pixels down instead moves each end inwards by an octave, to 400 to 1600 Hz,
// with 800 Hz still in the centre.
void ControlEQScreen::onDrag(Point point) {
    const bool fine = System::isKeyDown(System::VirtualKey::Shift);
    const float octavesPerColumn =
        std::log2(axisAtPress_.maximum / axisAtPress_.minimum) / static_cast<float>(getLocalRect().getWidth());
    const Point travel = point - pressPoint_;
    const float pan = std::exp2(static_cast<float>(travel.x) * (fine ? kFineOctavesPerPixel : octavesPerColumn));
    const float zoom = std::exp2(static_cast<float>(travel.y) * (fine ? kFineOctavesPerPixel : kZoomOctavesPerPixel));

    const FrequencyRange widest = getWidestAxis();
    // Each end stops at its own limit, so panning on against one narrows the axis while the other
    // end keeps moving.
    const FrequencyRange axis{std::max(axisAtPress_.minimum / pan * zoom, widest.minimum),
                              std::min(axisAtPress_.maximum / pan / zoom, widest.maximum)};
    // Also turns down ends that have crossed, whose ratio is below 1; the last accepted axis then
    // stays.
    if (axis.maximum / axis.minimum >= kNarrowestAxis) setAxis(axis);
}

FrequencyRange ControlEQScreen::getWidestAxis() const {
    const Plugin* plugin = getPlugin();
    // The top is half the sample rate, 24000 Hz at 48000.
    return plugin ? FrequencyRange{kDefaultFrequencyAxis.minimum, static_cast<float>(plugin->getSampleRate()) / 2.0f}
                  : kDefaultFrequencyAxis;
}

// Axis changes must go through here, as the grid, the sections and the spectrum are each given the
// range separately.
void ControlEQScreen::setAxis(FrequencyRange axis) {
    axis_ = axis;
    grid_ = makeFrequencyGrid(axis, plotArea_.getWidth() - 1);
    for (ControlEQSection* section : sections_) section->setFrequencyRange(axis);
    if (spectrum_) spectrum_->setFrequencyRange(axis);
    requestUpdate();  // The curves' peaks may lie elsewhere on this axis.
    redraw();
}

// The gain range

long ControlEQScreen::chooseGainRange() {
    const auto* ranges = getSettings() ? getSettings()->find<ParameterEnum<long>>(Key::DisplayRangedB) : nullptr;
    if (!ranges) return 0;
    if (ranges->getIndex() != kAutomaticRange) return ranges->getValue();
    // With no section visible this stays 0, and the first range above 0 is taken.
    float peak = 0.0f;
    for (ControlEQSection* section : sections_)
        if (section->isVisible()) peak = std::max(peak, section->getPeakGain());
    return chooseRange(*ranges, peak);
}

void ControlEQScreen::updateGainRange() {
    auto* ranges = getSettings() ? getSettings()->find<ParameterEnum<long>>(Key::DisplayRangedB) : nullptr;
    if (!ranges) return;
    gainRange_ = chooseGainRange();
    const auto decibels = static_cast<float>(gainRange_);
    for (ControlEQSection* section : sections_) section->setGainRange({-decibels, decibels});

    const std::string label = toText(gainRange_) + "dB";
    // The range is a followed key, so the broadcast below may lead to another update; finding the
    // label unchanged ends the round here.
    if (ranges->getLabelAt(kAutomaticRange) == label) return;
    ranges->setLabelAt(kAutomaticRange, label);
    ranges->broadcastValue();  // The menu that shows the label need not lie on the screen.
}

// Drawing

void ControlEQScreen::drawBackground(Canvas& canvas, const Rect& /*dirty*/) {
    // Whatever changed the curves' peaks unannounced shows on the right scale from the next paint on. The paint itself
    // only looks: it holds the editor's lock, under which nothing may be broadcast.
    if (chooseGainRange() != gainRange_) requestUpdate();
    if (!plotArea_.isEmpty()) drawGrid(canvas);
}

void ControlEQScreen::drawGrid(Canvas& canvas) const {
    // Must match the width that setAxis() lays the grid out for.
    const int width = plotArea_.getWidth() - 1;
    const int height = plotArea_.getHeight() - 1;
    const int middle = height / 2;
    const auto drawLine = [&](const Rect& line, bool major) {
        canvas.setBrushColor(getForegroundColor() * (major ? 1.0f : kMinorLineBrightness));
        canvas.fillRect(line + plotArea_.getTopLeft());
    };

    // In a plot 201 pixels high, the major lines fall on rows 0 and 100 and the minor ones on 50
    // and 150.
    for (const int row : {0, middle}) {
        drawLine({0, row, width, 1}, true);
        drawLine({0, row + middle / 2, width, 1}, false);
    }
    for (const GridLine& line : grid_) drawLine({line.x, 0, 1, height}, line.major);
    canvas.setBrushColor(Color::black);
    canvas.fillRect({0, middle, width, 1});
}

void ControlEQScreen::draw(Canvas& canvas, const Rect& /*dirty*/) {
    canvas.setFont(getFont());
    canvas.setTextColor(getTextColor());
    for (const GridLine& line : grid_) {
        if (line.label.empty()) continue;
        const bool before = line.labelEndsAtLine;
        const Rect box = (before ? kLabelBoxBefore : kLabelBox) + plotArea_.getBottomLeft() + Point(line.x, 0);
        canvas.drawText(line.label, box, before ? kAlignBottomRight : kAlignBottomLeft);
    }
}

}  // namespace ZVK
