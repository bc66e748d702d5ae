#pragma once

#include "controls/ControlValue.h"

namespace velk {

/// The companion of a vertical slider, whose child it is: a strip that grows from the slider's thumb by the magnitude
/// of a parameter of its own. Without a handle it is a plain bar with its label.
class ControlValueRange : public ControlValue {
public:
    explicit ControlValueRange(Editor* editor, const Rect& bounds = {}) : ControlValue(editor, bounds) {}

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

private:
    enum class Direction { Up = 0, Down = 1, BySign = 2 };

    void drawStrip(Canvas& canvas, float amount) const;

    SharedPtr<Bitmap> handle_;
    bool horizontal_ = false;  ///< Then the handle is shown whole.
    Direction direction_ = Direction::Up;
};

}  // namespace velk
