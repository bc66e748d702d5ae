#pragma once

#include "controls/ControlValue.h"

namespace velk {

/// A rotary knob, drawn from a filmstrip or as an arc with a pointer. It turns by a straight or a circular drag, as
/// the editor's knob mode says; its context menu changes that mode for all knobs.
class ControlValueKnob : public ControlValue {
public:
    explicit ControlValueKnob(Editor* editor, const Rect& bounds = {}) : ControlValue(editor, bounds) {}

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;
    [[nodiscard]] bool contains(Point point) const override;
    void buildContextMenu(PopupMenu& menu, Point point) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

private:
    static constexpr int kDefaultEndAngle = 135;

    bool onMenuCommand(int command);
    bool onCircularDrag(Point point);
    void turnFromPress(Point point);
    [[nodiscard]] float getAngleAt(Point point) const;
    [[nodiscard]] float toShareOfSpan(float radians) const;
    void drawFilmstrip(Canvas& canvas) const;
    void drawArc(Canvas& canvas) const;

    SharedPtr<Bitmap> handle_;
    int minAngle_ = -kDefaultEndAngle;  ///< Degrees. Only the span counts: the middle value is straight up.
    int maxAngle_ = kDefaultEndAngle;
    float turned_ = 0.0f;  ///< Radians since the press, counted on across the bottom.
};

}  // namespace velk
