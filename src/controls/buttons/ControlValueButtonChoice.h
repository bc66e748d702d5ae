#pragma once

#include "controls/ControlValue.h"
#include "params/ParameterEnum.h"

namespace velk {

/// A button that steps to the next entry of a list at every press, and can be dragged like any value control.
/// Its filmstrip holds the released and the pressed button, then the entries, which are drawn over them.
template <class T> class ControlValueButtonChoice : public ControlValue {
public:
    explicit ControlValueButtonChoice(Editor* editor, const Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;
    [[nodiscard]] ParameterEnum<T>* getParameter() const override;

private:
    void setPressed(bool pressed);
    void drawEntry(Canvas& canvas) const;

    SharedPtr<Bitmap> handle_;
    bool mouseDown_ = false;
    bool pressed_ = false;  ///< Held, with the pointer still over the button.
};

extern template class ControlValueButtonChoice<long>;
extern template class ControlValueButtonChoice<float>;

}  // namespace velk
