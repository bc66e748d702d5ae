#pragma once

#include "controls/ControlValue.h"

namespace velk {

/// A linear fader: a thumb that moves along a track, or a bar that fills. A press away from the thumb takes the value
/// there, and a drag of one track length spans the range. Without a handle it is a plain bar with its label.
class ControlValueSlider : public ControlValue {
public:
    explicit ControlValueSlider(Editor* editor, const Rect& bounds = {}) : ControlValue(editor, bounds) {}

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;
    /// The slider keeps the mouse from its children, unless Alt reverses that.
    [[nodiscard]] Control* findTargetAt(Point point) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    /// The thumb sits on the bottom edge of a horizontal track, and astride the left edge of a vertical one.
    /// Empty without a handle.
    [[nodiscard]] Rect getHandleRect() const;

private:
    enum class Type { Fill = 0, Move = 1 };
    enum class FillFrom { Bottom = 0, Top = 1, Center = 2 };

    void readTrack(const Dictionary& entry);
    [[nodiscard]] bool isHorizontal() const { return hasFlags(ControlFlag::Horizontal); }
    [[nodiscard]] Rect getTrack() const;
    void jumpUnlessOnThumb(Point point);
    [[nodiscard]] float getValueAt(Point point) const;

    void drawThumb(Canvas& canvas) const;
    void drawHorizontalFill(Canvas& canvas) const;
    void drawVerticalFill(Canvas& canvas) const;
    void drawPart(Canvas& canvas, int frame, const Rect& part) const;
    void drawPlain(Canvas& canvas) const;

    Type type_ = Type::Move;
    SharedPtr<Bitmap> handle_;  ///< The thumb's filmstrip, or an empty and a full picture.
    FillFrom fillFrom_ = FillFrom::Bottom;
    int minimumFill_ = 0;  ///< Pixels.
    bool grabAnywhere_ = false;
};

}  // namespace velk
