/*
 * Runs the floating help panel: it follows the control under the pointer, opens after a delay and
 * closes after another. The pointer messages choose the control, whose parameter, or else the
 * control itself, is then tuned in to for value changes. Those are noted in an atomic and read out
 * in update(). Readouts and help texts both end in show(), which stores the texts and has layout()
 * size, place and reveal the panel.
 */
#include "controls/panels/ControlHelp.h"

#include "core/bus/TimerMessage.h"
#include "gui/Canvas.h"
#include "gui/Editor.h"
#include "params/Parameter.h"

#include <utility>

namespace velk {
namespace {

constexpr int kShowDelayMs = 1500;
constexpr int kHideDelayMs = 500;
constexpr int kTitleLeading = 2;
constexpr Point kMargins{4, 2};
constexpr Point kPadding{6, 2};
constexpr Point kOffsetFromMouse{16, 8};
constexpr Color kBodyColor{100, 100, 100};

TooltipPlacement choosePlacement(const Control& control) {
    if (control.getTooltipPlacement() != TooltipPlacement::Automatic) return control.getTooltipPlacement();
    const Rect area = control.getAbsoluteRect();
    // Only a control more than twice as high as it is wide gets its help at the side: 20 by 50
    // does, 20 by 40 doesn't.
    return area.getHeight() > 2 * area.getWidth() ? TooltipPlacement::Vertical : TooltipPlacement::Horizontal;
}

/// Below the control; above it when there is no room, and to its left when there still is none.
void placeBelow(Rect& panel, const Rect& control, const Rect& window) {
    // Centred on the control, even when the panel is the wider one: a panel 60 wide under a
    // control 40 wide at x = 100 starts at x = 90.
    panel.moveTopLeftTo({control.left + (control.getWidth() - panel.getWidth()) / 2, control.bottom});
    if (panel.bottom > window.bottom) panel.moveBottomLeftTo(control.getTopLeft());
    if (panel.right > window.right) panel.moveTopRightTo(control.getTopLeft());
}

void placeRight(Rect& panel, const Rect& control) {
    panel.moveTopLeftTo({control.right, control.top + (control.getHeight() - panel.getHeight()) / 2});
}

}  // namespace

ControlHelp::ControlHelp(Editor* editor, const Rect& bounds) : ControlText(editor, {}, bounds) {
    setZOrder(kZOrder);
    getTextFont().setAlignment(kAlignCentered);
    setMargins(kMargins.x, kMargins.y);
    addTimer(kShowTag, kShowDelayMs, EditorTimer::Mode::OneShot);
    addTimer(kHideTag, kHideDelayMs, EditorTimer::Mode::OneShot);
    setFlags(ControlFlag::ClickThrough);
    clearFlags(ControlFlag::Visible);
    tuneIn(editor);
}

ControlHelp::ControlHelp(const ControlHelp& other)
    : ControlText(other), title_(other.title_), body_(other.body_), enabled_(other.enabled_) {
    tuneIn(getEditor());
    // The control is left out of the initializers on purpose: setControl() returns early for the
    // control it already has, and the copy would then never tune in to the station.
    setControl(other.control_);
}

std::unique_ptr<Control> ControlHelp::clone() const {
    return std::make_unique<ControlHelp>(*this);
}

bool ControlHelp::receive(const Message& message) {
    if (const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged)) {
        // A change whose source is Greeting is consumed without a note, so it doesn't bring up a
        // readout.
        if (change->source != Source::Greeting) {
            valueChanged_.store(true, std::memory_order_release);
            requestUpdate();
        }
    } else if (message.is(ControlCode::PointerEntered)) {
        if (auto* control = message.data.asPointer<Control>()) onPointerEntered(*control);
    } else if (message.is(ControlCode::PointerLeft)) {
        onPointerLeft(message.data.asPointer<Control>());
    } else if (message.is(ControlCode::HelpRequested, ControlCode::HelpShown)) {
        onHelpRequested();
    } else if (message.is(ControlCode::HelpHidden)) {
        scheduleHide();
    } else if (isTick(message, kShowTag)) {
        // A hide that is still pending from the previous control would close the help just opened.
        // With a show delay of 200 ms, leaving one control at 0 and entering the next at 50 shows
        // the help at 250, and the old hide would strike at 500.
        getTimer(kHideTag).stop();
        showHelp();
    } else if (isTick(message, kHideTag)) {
        setVisible(false);
    } else {
        return Control::receive(message);  // Not the text panel's: the help never scrolls.
    }
    return true;
}

void ControlHelp::draw(Canvas& canvas, const Rect& /*dirty*/) {
    canvas.setFont(getTextFont());
    const auto drawBand = [&](Rect band, const std::string& text, const Color& paper, const Color& ink) {
        if (text.empty()) return;
        canvas.setBrushColor(paper);
        canvas.fillRect(band);
        canvas.setTextColor(ink);
        band.deflate(getMargins().x, 0);
        drawText(canvas, band, text);
    };
    const Rect area = getLocalRect();
    const Rect firstLine(0, 0, area.getWidth(), static_cast<int>(getTextFont().getSize()) + kTitleLeading);
    // The order matters: the body paints the whole panel first, and the title's band then covers
    // the empty line at its top. Without a body the title fills the panel.
    drawBand(area, body_, getBackgroundColor().isNone() ? kBodyColor : getBackgroundColor(), Color::white);
    drawBand(body_.empty() ? area : firstLine, title_, getForegroundColor(), Color::black);
    canvas.setPenColor(Color::black);
    canvas.frameRect(area);
}

void ControlHelp::editorClosed() {
    ControlText::editorClosed();
    clearControl();
    getTimer(kShowTag).stop();
    setVisible(false);
}

void ControlHelp::disable() {
    enabled_ = false;
    getTimer(kShowTag).stop();
}

void ControlHelp::setControl(Control* control) {
    // Entering the same control again keeps the station and any change already noted.
    if (control == control_) return;
    clearControl();
    control_ = control;
    if (!control) return;
    station_ = control->getParameter();
    if (!station_) station_ = control;
    tuneIn(station_);
}

void ControlHelp::clearControl() {
    tuneOut(std::exchange(station_, nullptr));
    control_ = nullptr;
    // A change noted for the old control must not bring up the value of the next one.
    valueChanged_ = false;
}

void ControlHelp::showHelp() {
    if (enabled_ && control_) show(control_->getTooltip(), control_->getHelpText());
}

void ControlHelp::showValue() {
    if (control_) show(control_->getTooltip(), {});
}

void ControlHelp::scheduleHide() {
    getTimer(kShowTag).stop();
    getTimer(kHideTag).start();
}

void ControlHelp::layout() {
    // With no control or no text there is nothing to place, so a panel still in view is hidden.
    if (!control_ || getText().empty()) return setVisible(false);
    if (!getEditor() || !getEditor()->isOpen()) return;

    Rect panel = Canvas::measureText(getText(), getTextFont());
    panel.inflate(kPadding.x, kPadding.y);
    // The background clips the panel, and beside the CPU meters it is narrower than the window.
    const Control* background = getEditor()->getBackgroundControl();
    const Rect window = background ? background->getAbsoluteRect() : getEditor()->getRect();
    switch (choosePlacement(*control_)) {
    case TooltipPlacement::Mouse: panel.moveTopLeftTo(getEditor()->getMouseDownPosition() + kOffsetFromMouse); break;
    case TooltipPlacement::Vertical: placeRight(panel, control_->getAbsoluteRect()); break;
    default: placeBelow(panel, control_->getAbsoluteRect(), window); break;
    }
    // Comes after the placement, since each of the three ways may still leave the panel partly
    // outside the window.
    panel.constrainTo(window);
    setAbsoluteBounds(panel);
    setVisible(true);
}

void ControlHelp::update() {
    Control::update();
    // The note is taken first, so it is used up even when there is no control or the control
    // doesn't show its value.
    if (!valueChanged_.exchange(false) || !control_ || !control_->hasFlags(ControlFlag::ShowValue)) return;
    // Otherwise the pending timer would soon replace the readout with the full help.
    getTimer(kShowTag).stop();
    showValue();
}

void ControlHelp::onHelpRequested() {
    // During a drag the value is what matters, so the request brings up only the readout and not
    // the help text.
    if (getEditor() && getEditor()->isDragging())
        showValue();
    else
        showHelp();
}

void ControlHelp::onPointerEntered(Control& control) {
    // Returns before setControl(), so passing over a control that can't be edited leaves the
    // current help as it is.
    if (!control.isEditable()) return;
    setControl(&control);
    getTimer(kShowTag).restart();
    if (!control.hasFlags(ControlFlag::ShowValueOnHover)) return;
    // The value appears at once, and the show timer started above keeps running to add the help
    // text later.
    getTimer(kHideTag).stop();
    showValue();
}

void ControlHelp::onPointerLeft(const Control* control) {
    // Leaving and entering may be reported in either order. If B was entered before A is reported
    // left, control_ is already B and must stay.
    if (control != control_) return;
    clearControl();
    scheduleHide();
}

/// Two empty texts change nothing.
void ControlHelp::show(std::string title, const std::string& help) {
    if (title.empty() && help.empty()) return;
    // The body starts with an empty line where the title is drawn over it.
    body_ = title.empty() || help.empty() ? help : "\r\n" + help;
    // Moved only now, because the body above still had to test whether the title is empty.
    title_ = std::move(title);
    // layout() measures this joined text. "Gain" with the help "Sets the level" becomes
    // "Gain\r\nSets the level", so the height includes the title's line.
    setText(title_ + body_);
    layout();
}

}  // namespace velk
