#pragma once

#include "controls/ControlValue.h"

namespace velk {

/// Shows the parameter's text between a prefix and a postfix.
class ControlValueText : public ControlValue {
public:
    explicit ControlValueText(Editor* editor, const Rect& bounds = {}) : ControlValue(editor, bounds) {}

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    /// Empty without a parameter.
    [[nodiscard]] std::string getText() const;

private:
    std::string prefix_;
    std::string postfix_;
    Font font_;  ///< Sized by "fontsize", in pixels; "textsize" does not apply.
    Color color_ = Color::black;
};

}  // namespace velk
