#pragma once

#include "controls/ControlValue.h"
#include "controls/buttons/ButtonFace.h"
#include "params/ParameterValue.h"

namespace velk {

enum class ButtonState { Off = 0, On = 1 };

/// A button that shows and switches between two values of a parameter. It toggles when released over the button;
/// the skin can make it a push button, on while it is held, or a latch, which only shows the press.
template <class T> class ControlValueButton : public ControlValue {
public:
    explicit ControlValueButton(Editor* editor);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;
    [[nodiscard]] ParameterValue<T>* getParameter() const override;

    /// [any thread] A value that is neither the on nor the off value counts as the nearer one, or as off when the off
    /// value is zero.
    [[nodiscard]] virtual ButtonState getState() const;
    [[nodiscard]] bool isOn() const { return getState() == ButtonState::On; }
    /// Nothing without a parameter.
    void setState(ButtonState state, Source source) { setStateValue(state, getOnValue(), source); }
    /// The same, with `value` in place of the on value.
    void setStateValue(ButtonState state, T value, Source source);
    void toggleState(Source source) { setState(isOn() ? ButtonState::Off : ButtonState::On, source); }
    [[nodiscard]] T getOnValue() const { return onValue_; }
    [[nodiscard]] T getOffValue() const { return offValue_; }

    /// [any thread] Blinking begins with the blink image.
    void setBlinking(bool blinking);

protected:
    /// From a press that the button took until its release.
    [[nodiscard]] bool isHeld() const { return mouseDown_; }

private:
    void readValues(const Dictionary& entry, const ParameterValue<T>& parameter);
    void onValueChanged(Source source);
    bool onPress();
    void onRelease(Point point);

    ButtonFace face_;
    CopyableAtomic<T> offValue_ = T{0};
    CopyableAtomic<T> onValue_ = T{1};
    bool pushButton_ = false;
    bool latchButton_ = false;
    CopyableAtomic<bool> blinks_ = false;  ///< While it is on.
    CopyableAtomic<bool> blinkPhase_ = false;

    T pressValue_{};
    bool mouseDown_ = false;
    bool pressed_ = false;  ///< Held, with the pointer still over the button.
};

extern template class ControlValueButton<bool>;
extern template class ControlValueButton<long>;
extern template class ControlValueButton<float>;

}  // namespace velk
