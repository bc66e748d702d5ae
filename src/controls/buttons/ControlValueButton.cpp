/*
 * Gives a parameter an on and an off value and lets the mouse switch between them. A toggle acts
 * on the release, while a push button acts on the press and puts the old value back on the
 * release. mouseDown_ lasts from press to release, whereas pressed_ also follows the pointer out
 * of the button and back. Parameter changes and the blink timer arrive through receive() as well,
 * and draw() turns the whole state into a pose for the face.
 */
#include "controls/buttons/ControlValueButton.h"

#include "controls/base/SkinReader.h"
#include "core/bus/TimerMessage.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr FourCC kBlinkTimer = fourCC("CVBb");
constexpr int kDefaultBlinkPeriodMs = 1000;
constexpr float kLongestBlinkPeriodMs = 3'600'000.0f;

/// A parameter whose step is larger than this is dragged slowly.
constexpr float kCoarseStep = 0.1f;
constexpr float kCoarseDragSpeed = 0.25f;

// 2 Hz gives 500 ms. The clamp keeps 5000 Hz at 1 ms and a tiny frequency at one hour, which also
// keeps the cast within range. The frequency must be positive.
int blinkPeriodMs(float hertz) {
    return static_cast<int>(std::clamp(1000.0f / hertz, 1.0f, kLongestBlinkPeriodMs));
}

}  // namespace

template <class T> ControlValueButton<T>::ControlValueButton(Editor* editor) : ControlValue(editor) {
    addTimer(kBlinkTimer, kDefaultBlinkPeriodMs);
    clearFlags(ControlFlag::TextEntry);
}

template <class T> std::unique_ptr<Control> ControlValueButton<T>::clone() const {
    return std::make_unique<ControlValueButton>(*this);
}

template <class T> ParameterValue<T>* ControlValueButton<T>::getParameter() const {
    // Null also when the control's parameter holds a type other than T, so callers test for both
    // cases at once.
    return dynamic_cast<ParameterValue<T>*>(ControlValue::getParameter());
}

template <class T> bool ControlValueButton<T>::read(const Dictionary& entry) {
    ControlValue::read(entry);
    if (const auto* parameter = getParameter()) readValues(entry, *parameter);

    face_.read(entry);
    setFadeEnabled(face_.fades());
    // The pictures set the size only if the skin gave none, and they must have been read by now.
    if (getBounds().isEmpty()) setSize(face_.getSize());

    const SkinReader skin(entry);
    skin.read("pushbutton", pushButton_);
    skin.read("latchbutton", latchButton_);
    // The same key may name a bitmap instead, so it is looked up as a truth value without logging,
    // and the setting stays if that fails.
    blinks_ = entry.find<bool>("blink").value_or(blinks_);
    if (float hertz = 0.0f; skin.readPositive("blinkfreq", hertz))
        getTimer(kBlinkTimer).setPeriod(blinkPeriodMs(hertz));
    return true;
}

template <class T> void ControlValueButton<T>::readValues(const Dictionary& entry, const ParameterValue<T>& parameter) {
    // The ends of the parameter's range stand in for whichever key gives no usable value.
    T off = parameter.getMinimum();
    T on = parameter.getMaximum();
    const SkinReader skin(entry);
    skin.read("on", on);
    skin.read("off", off);
    onValue_ = on;
    offValue_ = off;
    if (parameter.getStep() > kCoarseStep) setDragSpeed(kCoarseDragSpeed);
}

template <class T> ButtonState ControlValueButton<T>::getState() const {
    const auto* parameter = getParameter();
    const auto value = static_cast<double>(parameter ? parameter->getValue() : static_cast<T>(getOwnValue()));
    const double toOff = std::abs(value - static_cast<double>(getOffValue()));
    const double toOn = std::abs(value - static_cast<double>(getOnValue()));

    // Off is tested first, so a button with equal on and off values reads as off.
    if (toOff == 0.0) return ButtonState::Off;
    if (toOn == 0.0) return ButtonState::On;
    // In between, the nearer value wins, but only if off is not zero. With off 2 and on 5, 4 is on
    // and 3 is off; with off 0 and on 1, 0.7 is still off.
    return getOffValue() != T{0} && toOn <= toOff ? ButtonState::On : ButtonState::Off;
}

template <class T> void ControlValueButton<T>::setStateValue(ButtonState state, T value, Source source) {
    auto* parameter = getParameter();
    // A button already in the wanted state keeps its exact value, even if that differs from the
    // one passed in.
    if (!parameter || state == getState()) return;
    parameter->setValue(state == ButtonState::On ? value : getOffValue(), source);
    redraw();
}

template <class T> void ControlValueButton<T>::setBlinking(bool blinking) {
    EditorTimer& timer = getTimer(kBlinkTimer);
    // The running timer is itself the record of blinking, so a repeated call does not restart the
    // phase.
    if (blinking == timer.isRunning()) return;
    // Blinking starts with the blink image showing, not after a first period.
    blinkPhase_ = blinking;
    if (blinking)
        timer.start();
    else
        timer.stop();
    redraw();
}

template <class T> void ControlValueButton<T>::draw(Canvas& canvas, const Rect& /*dirty*/) {
    if (!getBackgroundBitmap() && !face_.hasPictures())
        return ButtonFace::drawPlain(canvas, getLocalRect(), getLabel(), isOn() ? Color::orange : Color::white);

    // A toggle that is held shows the state it is about to take; a push button has already taken it.
    const bool previews = pressed_ && !pushButton_;
    face_.draw(canvas, getLocalRect(),
               {.pressed = pressed_,
                .on = isOn() != previews,
                .blinking = blinks_ && blinkPhase_,
                .hoverLevel = getHoverLevel()});
}

template <class T> bool ControlValueButton<T>::receive(const Message& message) {
    if (message.is(WindowCode::LeftDown)) return onPress();
    if (message.is(WindowCode::PointerDragged)) return true;
    if (message.is(WindowCode::LeftUp, WindowCode::RightUp)) {
        // A release without a press of this button's own is swallowed without switching anything.
        if (mouseDown_) onRelease(message.as<WindowMessage>()->point);
        return true;
    }
    // Leaving while held lifts the button, and a release out there does nothing; coming back
    // presses it again. A push button is left out because it has already switched.
    if (message.is(WindowCode::PointerEntered, WindowCode::PointerLeft) && mouseDown_ && !pushButton_) {
        pressed_ = message.is(WindowCode::PointerEntered);
        redraw();
        ControlValue::receive(message);
        return true;
    }
    if (isTick(message, kBlinkTimer)) {
        blinkPhase_ = !blinkPhase_;
        redraw();
        return true;
    }

    // The base class goes first, and the blinking is adjusted only for a change that it has
    // handled.
    const bool handled = ControlValue::receive(message);
    const auto* change = message.as<ParameterMessage>();
    if (handled && change && blinks_ && getParameter() && isFromOwnParameter(*change)) onValueChanged(change->source);
    return handled;
}

/// Only the user starts the blinking; whoever switches the button off ends it.
template <class T> void ControlValueButton<T>::onValueChanged(Source source) {
    // Off stops the blinking from any source. On starts it from Source::Editor alone; from another
    // source it leaves the blinking as it is.
    if (!isOn() || source == Source::Editor) setBlinking(isOn());
}

template <class T> bool ControlValueButton<T>::onPress() {
    if (getStayOn() && isOn()) return false;

    mouseDown_ = pressed_ = true;
    // The value has to be saved before the toggle below, since onRelease() writes it back for a
    // push button.
    if (const auto* parameter = getParameter()) pressValue_ = parameter->getValue();
    if (blinks_) setBlinking(true);
    if (pushButton_) toggleState(Source::Editor);
    redraw();
    return true;
}

template <class T> void ControlValueButton<T>::onRelease(Point point) {
    auto* parameter = getParameter();
    if (pushButton_) {
        if (parameter) parameter->setValue(pressValue_, Source::Editor);
    } else if (pressed_ && !latchButton_ && getLocalRect().contains(point)) {
        toggleState(Source::Editor);
    }
    // Cleared only now, because the test above still reads pressed_.
    mouseDown_ = pressed_ = false;

    if (parameter && hasFlags(ControlFlag::AutoReset)) parameter->setValue(T{0}, Source::Internal);
    // The press started the blinking in any case; this lets it go on only if the button ended up
    // on, after any reset.
    if (blinks_) setBlinking(isOn());
    redraw();
}

// The member templates are defined in this source file, so another value type needs a line here to
// link.
template class ControlValueButton<bool>;
template class ControlValueButton<long>;
template class ControlValueButton<float>;

}  // namespace velk
