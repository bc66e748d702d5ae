/*
 * Loads a button's pictures from its skin entry and draws the ones that suit a pose. read() fills
 * the picture pointers, and a handle puts the same bitmap into several of them. The drawing
 * methods later compare those pointers to tell a frame of a strip from a separate image. The press
 * is drawn first, and the off, on or blink image goes over it.
 */
#include "controls/buttons/ButtonFace.h"

#include "controls/base/SkinReader.h"
#include "core/Mission.h"
#include "core/Text.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"
#include "plugin/PluginInfo.h"

namespace velk {
namespace {

// The frames of a handle. One of only two frames has the on image in place of the hover image.
constexpr int kOffFrame = 0;
// A strip of two frames has its on image at this index, which is why drawOn() chooses between the
// two constants.
constexpr int kHoverFrame = 1;
constexpr int kOnFrame = 2;
constexpr int kBlinkFrame = 3;

constexpr int kPlainFont = 2;
constexpr int kLabelMargin = 2;

/// The keys "on", "off" and "blink" name a bitmap in some skins and give a value in others.
bool isValue(std::string_view text) {
    return parseNumber<double>(text) || equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "false");
}

}  // namespace

void ButtonFace::read(const Dictionary& entry) {
    const SkinReader skin(entry);
    // The handle comes first because it fills several pictures at once. The separate keys below
    // then replace single ones, and "focuswhenoff" can override the hover setting it makes.
    if (SharedPtr<Bitmap> handle; skin.readBitmap("handle", handle)) takeHandle(handle);
    skin.readBitmap("up", up_);
    skin.readBitmap("down", down_);
    skin.readBitmap("over", over_);
    for (const auto& [key, picture] : {std::pair("on", &on_), std::pair("off", &off_), std::pair("blink", &blink_)}) {
        // With "on" given as 1, the text is a value, so the picture from the handle stays.
        if (!isValue(entry.getString(key))) skin.readBitmap(key, *picture);
    }
    skin.read("focuswhenoff", hoverWhenOff_);
    skin.read("focuswhenon", hoverWhenOn_);
}

void ButtonFace::takeHandle(const SharedPtr<Bitmap>& handle) {
    const int frames = handle->getFrameCount();
    // Three frames or more make a fading handle. With two, fades_ is false and over_ stays null;
    // with one, on_ is null too, and draw() shows no state unless the skin names an "on" bitmap.
    fades_ = frames > kOnFrame;
    off_ = handle;
    on_ = frames > 1 ? handle : nullptr;
    over_ = fades_ ? handle : nullptr;
    if (!fades_) return;
    blink_ = handle;
    hoverWhenOff_ = true;
}

Rect ButtonFace::getSize() const {
    Rect size;
    for (const Bitmap* picture : {on_.get(), off_.get(), up_.get(), down_.get()}) {
        if (picture) size = size.getUnion(picture->getFrameRect());
    }
    return size.getExtent();
}

void ButtonFace::draw(Canvas& canvas, const Rect& area, const Pose& pose) const {
    if (up_ && down_) drawPress(canvas, area, pose.pressed);
    // The state needs both images; with either one absent, only the press is shown.
    if (!on_ || !off_) return;

    if (!pose.on)
        drawOff(canvas, area, pose.hoverLevel);
    else if (pose.blinking)
        drawBlink(canvas, area);
    else
        drawOn(canvas, area, pose.hoverLevel);
}

void ButtonFace::drawPress(Canvas& canvas, const Rect& area, bool pressed) const {
    // One bitmap for both has the pressed image below the other.
    const int drop = pressed && up_ == down_ ? down_->getSourceRect().getHeight() : 0;
    // The source moves and the target stays: with an image 20 high, the pressed half is read from
    // 20 further down.
    canvas.drawBitmap(pressed ? *down_ : *up_, area + Point(0, drop), area);
}

void ButtonFace::drawBlink(Canvas& canvas, const Rect& area) const {
    // A blink bitmap of its own is drawn whole. Otherwise the strip's fourth frame serves, and a
    // shorter strip falls back to its first, so a two-frame handle blinks between on and off.
    if (blink_ && blink_ != on_) return canvas.drawBitmap(*blink_, area, area);
    canvas.drawBitmap(*on_, on_->getFrame(on_->getFrameCount() > kBlinkFrame ? kBlinkFrame : kOffFrame), area);
}

void ButtonFace::drawOn(Canvas& canvas, const Rect& area, float hoverLevel) const {
    // Different bitmaps mean that the on image is a separate one and is read from its top, not
    // from a later frame.
    if (on_ != off_) return canvas.drawBitmap(*on_, area, area);
    const Rect frame = on_->getFrame(over_ ? kOnFrame : kHoverFrame);
    canvas.drawBitmap(*on_, frame, area);
    if (over_ && hoverWhenOn_) drawHover(canvas, over_ == on_ ? over_->getFrame(kHoverFrame) : frame, area, hoverLevel);
}

void ButtonFace::drawOff(Canvas& canvas, const Rect& area, float hoverLevel) const {
    canvas.drawBitmap(*off_, area, area);
    if (over_ && hoverWhenOff_)
        drawHover(canvas, over_ == off_ ? over_->getFrame(kHoverFrame) : area, area, hoverLevel);
}

/// Through a layer, because a bitmap without per-pixel alpha ignores the canvas's opacity.
void ButtonFace::drawHover(Canvas& canvas, const Rect& source, const Rect& area, float level) const {
    if (level <= 0.0f) return;
    Canvas layer(canvas, area);
    // The hover image goes into the layer at full strength; the level is applied once, when the
    // layer is drawn. The pop must follow, or later drawing would fade too.
    layer.drawBitmap(*over_, source, area);
    canvas.pushAlpha(level);
    canvas.drawCanvas(layer, area, area);
    canvas.popAlpha();
}

void ButtonFace::drawPlain(Canvas& canvas, const Rect& area, std::string_view label, const Color& fill) {
    canvas.setPenColor(Color::black);
    canvas.frameRect(area);

    Rect inside = area;
    // One pixel less on each side keeps the fill off the frame drawn before.
    inside.deflate(1);
    canvas.setBrushColor(fill);
    canvas.fillRect(inside);

    Rect box = area;
    box.deflate(kLabelMargin, 0);
    canvas.setTextColor(Color::black);
    canvas.setFont(Mission::getPluginInfo().getFont(kPlainFont));
    canvas.drawText(label, box, kAlignCentered);
}

}  // namespace velk
