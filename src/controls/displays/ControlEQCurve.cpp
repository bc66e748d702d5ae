/*
 * Draws the frequency response of one EQ band as a filled shape, with a handle at the band's
 * frequency and gain. A change of the band only raises responseStale_ and requests an update;
 * updateCurve() later samples the response per pixel column, turns it into outline_ and has the
 * parent redrawn. Setters that affect the shape go through rebuild(), which does this at once.
 * Pixels and band values are converted by getFrequencyAt() and getGainAt() in one direction and
 * getHandlePosition() in the other, so these have to be changed together.
 */
#include "controls/displays/ControlEQCurve.h"

#include "controls/base/SkinReader.h"
#include "controls/displays/ControlEQSection.h"
#include "controls/displays/ResponsePlot.h"
#include "core/Rounding.h"
#include "core/Text.h"
#include "dsp/FastLog.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velk {
namespace {

constexpr int kFewestColumns = 3;  // for which a band works out a response
constexpr float kOpacity = 0.35f;
constexpr float kOpacityWhileNotEditable = 0.2f;
constexpr float kHandleOpacityWhileOff = 0.4f;
constexpr int kPlainHandleRadius = 2;
constexpr int kHoveredPlainHandleRadius = 5;

std::string describeKind(BandType type, int number) {
    if (type == BandType::LowCut) return "(LP)";
    if (type == BandType::HighCut) return "(HP)";
    return "(" + toText(number) + ")";
}

// The cuts are described by their slope, the other types by Q and gain.
bool hasSlope(BandType type) {
    return type == BandType::LowCut || type == BandType::HighCut;
}

}  // namespace

ControlEQCurve::ControlEQCurve(Editor* editor, const Rect& bounds) : ControlValue(editor, bounds) {
    clearFlags(ControlFlag::TextEntry);
    setButtonMask({MouseButton::Left, MouseButton::Right});
}

ControlEQCurve::ControlEQCurve(const ControlEQCurve& other) : ControlValue(other), state_(other.state_) {
    // Copying the state copies the pointer to the band, but the copy has to tune in for itself to
    // hear of changes. The response and the outline are not copied.
    tuneIn(state_.band);
}

std::unique_ptr<Control> ControlEQCurve::clone() const {
    return std::make_unique<ControlEQCurve>(*this);
}

bool ControlEQCurve::read(const Dictionary& entry) {
    SkinReader(entry).readBitmap("handle", state_.handle);
    return ControlValue::read(entry);
}

void ControlEQCurve::editorOpened() {
    ControlValue::editorOpened();
    rebuild();
}

void ControlEQCurve::setEQ(EQ<float>* band) {
    // The exchange stores the new band and hands the old one to tuneOut() in a single step.
    tuneOut(std::exchange(state_.band, band));
    tuneIn(band);
    rebuild();
}

void ControlEQCurve::setFrequencyRange(FrequencyRange axis) {
    // The response is sampled along this axis, so a new range needs new samples.
    if (std::exchange(state_.axis, axis) != axis) rebuild();
}

void ControlEQCurve::setScale(float scale) {
    state_.scale = scale;
    rebuild();
}

void ControlEQCurve::setGainRange(Interval magnitudes) {
    // The range only places the handle and has no part in the outline, so drawing again is enough.
    if (std::exchange(state_.magnitudes, magnitudes) != magnitudes) redraw();
}

bool ControlEQCurve::receive(const Message& message) {
    if (message.is(PluginCode::EffectChanged)) {
        // Nothing is computed here. Several changes before the next update() cost one computation,
        // as the first pass clears the flag.
        responseStale_ = true;
        requestUpdate();
        return true;
    }
    if (const auto* mouse = message.as<WindowMessage>()) return onMouse(*mouse);
    return ControlValue::receive(message);
}

void ControlEQCurve::update() {
    ControlValue::update();
    updateCurve();
}

void ControlEQCurve::rebuild() {
    responseStale_ = true;
    updateCurve();
}

void ControlEQCurve::updateCurve() {
    // The order matters: without a band the flag is not touched and stays raised until there is
    // one. It is cleared before the work starts, so a change that arrives during the computation
    // raises it again and is not lost.
    if (!state_.band || !responseStale_.exchange(false)) return;

    const Rect area = getLocalRect();
    // One sample per pixel column; a control narrower than 3 pixels gets none.
    response_.resize(area.right >= kFewestColumns ? area.right : 0);
    if (!response_.empty()) state_.band->getResponse(state_.axis, ResponseKind::Magnitude, response_);

    outline_.clear();
    // A magnitude of 1 is no change at all, so a flat response leaves the outline empty. So does
    // an empty response, which keeps size() - 1 below from wrapping around.
    if (std::ranges::any_of(response_, [](float magnitude) { return magnitude != 1.0f; })) {
        const ResponsePlot plot(area, state_.scale);
        // The first and last points lie on the zero line, so that the polygon closes along it. A
        // width of 100 gives 102 points.
        outline_.push_back(plot.locate(0, 0.0f));
        for (std::size_t column = 0; column < response_.size(); ++column)
            outline_.push_back(plot.locate(column, fastLog2(response_[column])));
        outline_.push_back(plot.locate(response_.size() - 1, 0.0f));
    }

    if (auto* section = dynamic_cast<ControlEQSection*>(getParent())) section->invalidateCurves();
    // The parent is redrawn as a whole, not just this curve.
    if (getParent()) getParent()->redraw();
}

Rect ControlEQCurve::getCurveBounds() const {
    const int middle = ResponsePlot(getLocalRect(), state_.scale).getMiddleRow();
    Rect bounds;
    for (const Vertex& vertex : outline_) {
        const Point point(static_cast<int>(vertex.x), std::clamp(static_cast<int>(vertex.y), 0, getLocalRect().bottom));
        // Columns within one pixel of the middle count as flat: with the middle at row 50, row 51
        // adds nothing and row 52 does. A curve that is flat throughout gives an empty rectangle.
        if (std::abs(point.y - middle) > 1) bounds = bounds.getUnion({point.x, middle, 1, point.y - middle});
    }
    return bounds;
}

float ControlEQCurve::getFrequencyAt(Point point) const {
    return linearToLog({0.0f, static_cast<float>(getLocalRect().right)}, static_cast<float>(point.x), state_.axis);
}

float ControlEQCurve::getGainAt(Point point, Interval magnitudes) const {
    if (!state_.band) return 0.0f;
    // Gains are fractions of the band's gain range. An upper magnitude of 4 is two doublings,
    // about 12 dB, so with a range of 24 dB the top edge stands for 0.5.
    const float gainAtTop = kDecibelsPerDoubling * std::log2(magnitudes.high) / state_.band->getGainRange();
    // The axis is symmetric, so only the upper end of the interval is used: 0.5 at the top, 0
    // halfway down and -0.5 at the bottom.
    return std::lerp(gainAtTop, -gainAtTop, static_cast<float>(point.y) / static_cast<float>(getLocalRect().bottom));
}

Point ControlEQCurve::getHandlePosition(float gain) const {
    if (!state_.band) return {};
    const Rect area = getLocalRect();
    const float x = logToLinear(state_.axis, state_.band->getFrequencyHz(), {0.0f, static_cast<float>(area.right)});
    const float gainAtTop = getGainAt({}, state_.magnitudes);
    // An upper magnitude of 1 makes the top gain zero; the handle then stays in the middle instead
    // of dividing by it.
    const float rise = gainAtTop > 0.0f ? gain / gainAtTop : 0.0f;
    // The inverse of getGainAt(). With 0.5 at the top, a gain of 0.25 and a height of 200, the
    // rise is 0.5 and the row 200 * 0.5 / 2 = 50.
    return {roundToInt(x), roundToInt(static_cast<float>(area.bottom) * (1.0f - rise) / 2.0f)};
}

float ControlEQCurve::getDistanceToHandle(Point point) const {
    // Infinitely far, so that a curve without a band never counts as the nearest.
    if (!state_.band) return std::numeric_limits<float>::infinity();
    return point.distance(getHandlePosition(state_.band->getGain()));
}

std::string ControlEQCurve::getTooltip() const {
    const EQ<float>* band = state_.band;
    if (!band) return {};
    const std::string text = describeKind(band->getType(), getCloneIndex()) +
                             "   Frequency = " + toFixed(band->getFrequencyHz(), 0) + " Hz   ";
    if (hasSlope(band->getType())) return text + "Falloff = " + toFixed(band->getSlope(), 0) + " dB/oct";
    // The gain is stored as a fraction: 0.5 with a range of 24 reads "12.00 dB".
    return text + "Q = " + toFixed(band->getQ(), 2) +
           "   Gain = " + toFixed(band->getGain() * band->getGainRange(), 2) + " dB";
}

void ControlEQCurve::draw(Canvas& canvas, const Rect& /*dirty*/) {
    canvas.fillPolygon(outline_, state_.color.withAlpha(isEditableInChain() ? kOpacity : kOpacityWhileNotEditable));
}

void ControlEQCurve::drawOverlay(Canvas& canvas, const Rect& /*dirty*/) {
    // A curve that cannot be edited is only drawn fainter and shows no handle to grab.
    if (!state_.band || !isEditableInChain()) return;
    const Point position = getHandlePosition(state_.band->getGain());
    if (!state_.handle) {
        // Starts as an empty rectangle at the handle's position and grows by the radius on every
        // side.
        Rect square(position, position);
        square.inflate(handleHovered_ ? kHoveredPlainHandleRadius : kPlainHandleRadius);
        canvas.setBrushColor(state_.color);
        canvas.fillRect(square);
        return;
    }
    // A strip with one frame looks the same whether hovered or not.
    const Rect frame = state_.handle->getFrame(handleHovered_ && state_.handle->getFrameCount() > 1 ? 1 : 0);
    // Has to be matched by popAlpha(), or whatever is drawn next would be dimmed as well.
    canvas.pushAlpha(state_.band->getFlags().has(EffectFlag::Bypass) ? kHandleOpacityWhileOff : 1.0f);
    // Shifts the frame so that its centre lies on the handle's position: a 20 by 20 frame for (50,
    // 30) starts at (40, 20).
    canvas.drawBitmap(*state_.handle, frame, frame.getExtent() + position - frame.getExtent().getCenter());
    canvas.popAlpha();
}

}  // namespace velk
