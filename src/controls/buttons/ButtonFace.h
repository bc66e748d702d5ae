#pragma once

#include "core/Rect.h"
#include "core/SharedPtr.h"

#include <string_view>

namespace velk {

class Bitmap;
class Canvas;
class Color;
class Dictionary;

/// The pictures of a two-state button: separate images, or one filmstrip (the "handle") whose frames are either off
/// and on, or off, hover, on and perhaps blink. [editor thread]
class ButtonFace {
public:
    /// What there is to show.
    struct Pose {
        bool pressed = false;
        bool on = false;
        bool blinking = false;  ///< The blink image replaces the on image.
        float hoverLevel = 0.0f;
    };

    void read(const Dictionary& entry);

    /// Whether there is a picture for the press or for the on state.
    [[nodiscard]] bool hasPictures() const { return up_ || down_ || on_; }
    /// Whether the handle has a hover frame to fade in.
    [[nodiscard]] bool fades() const { return fades_; }
    /// Large enough for each of the pictures.
    [[nodiscard]] Rect getSize() const;

    void draw(Canvas& canvas, const Rect& area, const Pose& pose) const;
    /// A framed box with a label, for a button that the skin gives no pictures.
    static void drawPlain(Canvas& canvas, const Rect& area, std::string_view label, const Color& fill);

private:
    void takeHandle(const SharedPtr<Bitmap>& handle);
    void drawPress(Canvas& canvas, const Rect& area, bool pressed) const;
    void drawBlink(Canvas& canvas, const Rect& area) const;
    void drawOn(Canvas& canvas, const Rect& area, float hoverLevel) const;
    void drawOff(Canvas& canvas, const Rect& area, float hoverLevel) const;
    void drawHover(Canvas& canvas, const Rect& source, const Rect& area, float level) const;

    SharedPtr<Bitmap> up_;
    SharedPtr<Bitmap> down_;
    SharedPtr<Bitmap> on_;
    SharedPtr<Bitmap> off_;
    SharedPtr<Bitmap> over_;
    SharedPtr<Bitmap> blink_;
    bool fades_ = false;
    bool hoverWhenOff_ = false;
    bool hoverWhenOn_ = false;
};

}  // namespace velk
