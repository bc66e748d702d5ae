/*
 * Turns a normalized value into the place of a thumb or the extent of a fill, and a press back
 * into a value. read settles the pictures, the orientation and the drag speed, on which the
 * geometry and the drawing then rest. getHandleRect and getValueAt are counterparts and must
 * change together, or the thumb would no longer land under the pointer. A press first passes
 * jumpUnlessOnThumb and then goes on to the base class. Drawing depends on the handle and the
 * type, and a slider without a handle falls back to the plain bar.
 */
#include "controls/faders/ControlValueSlider.h"

#include "controls/base/SkinReader.h"
#include "controls/faders/PlainBar.h"
#include "core/System.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr Rect kDefaultSize(0, 0, 100, 12);
constexpr int kGrabMargin = 8;  ///< Above and below the thumb.
constexpr int kEmptyFrame = 0;
constexpr int kFullFrame = 1;
constexpr Color kPlainFill{255, 127, 0};

int truncateShare(float share, int pixels) {
    return static_cast<int>(share * static_cast<float>(pixels));
}

int roundShare(float share, int pixels) {
    return static_cast<int>(std::lrint(share * static_cast<float>(pixels)));
}

/// Not a number for a length that has no room, so that no value comes of it.
float shareOf(int pixels, int length) {
    return length > 0 ? static_cast<float>(pixels) / static_cast<float>(length) : NAN;
}

/// The rows of a picture between two shares of its height, measured from the bottom.
Rect getRows(const Rect& picture, float from, float to) {
    const int height = picture.getHeight();
    return {picture.left, roundShare(1.0f - to, height), picture.getWidth(), roundShare(to - from, height)};
}

}  // namespace

std::unique_ptr<Control> ControlValueSlider::clone() const {
    return std::make_unique<ControlValueSlider>(*this);
}

bool ControlValueSlider::read(const Dictionary& entry) {
    const SkinReader skin(entry);
    skin.readBitmap("handle", handle_);
    skin.readWord("type", type_, {{"fill", Type::Fill}, {"move", Type::Move}});
    skin.readWord("direction", fillFrom_,
                  {{"bottomfill", FillFrom::Bottom},
                   {"topfill", FillFrom::Top},
                   {"centerfill", FillFrom::Center},
                   {"centergrow", FillFrom::Bottom}});
    skin.read("minfill", minimumFill_);
    skin.read("grabanywhere", grabAnywhere_);

    setSize(handle_ && type_ == Type::Fill ? handle_->getFrameRect() : kDefaultSize);
    ControlValue::read(entry);
    readTrack(entry);
    return true;
}

// Runs after the base has read the entry, because it uses the bounds, the background and the drag
// speed as they stand then. The speed is divided in place, so a second call would divide it again.
void ControlValueSlider::readTrack(const Dictionary& entry) {
    const Rect size = getLocalRect();
    // The skin's word wins. Otherwise the longer side decides, and a square counts as vertical.
    // The flag has to be set before isHorizontal picks the length below.
    setFlags(ControlFlag::Horizontal, entry.find<bool>("horizontal").value_or(size.getWidth() > size.getHeight()));
    if (!getBackgroundBitmap()) return;

    const int length = isHorizontal() ? getTrack().getWidth() : getTrack().getHeight();
    if (length > 0)
        setDragSpeed(getDragSpeed() / (static_cast<float>(length) * kValuePerPixel));
    else
        SkinReader(entry).reject("background");
}

// Geometry

Rect ControlValueSlider::getTrack() const {
    return getBackgroundBitmap() ? getBackgroundBitmap()->getSourceRect() : getLocalRect();
}

Rect ControlValueSlider::getHandleRect() const {
    if (!handle_) return {};
    const Rect track = getTrack();
    const Rect thumb = handle_->getSourceRect();
    const int width = thumb.getWidth();
    const int height = thumb.getHeight();
    const float value = getNormalizedValue();

    if (isHorizontal()) {
        // Truncated, so the thumb reaches the far end at the full value and not before: on a track
        // of 200 with a thumb of 20, a value of 0.999 gives 179 and 1.0 gives 180.
        const int travel = truncateShare(value, track.getWidth() - width);
        return {track.left - thumb.left + travel, track.bottom - height + thumb.top, width, height};
    }
    // Rows count downwards while values grow upwards, hence the travel is taken off the bottom
    // edge.
    const int travel = truncateShare(value, track.getHeight() - height);
    return {track.left + thumb.left - width / 2, track.bottom - thumb.top - height - travel, width, height};
}

// Needs a handle, which the caller checks. For a thumb, half its size is taken off so that its
// centre goes to the point: on a horizontal track of 200 with a thumb of 20, a press 100 pixels
// along gives (100 - 10) / 180 = 0.5. A fill has no thumb, so the whole frame counts. The share is
// not clamped here.
float ControlValueSlider::getValueAt(Point point) const {
    const Rect track = type_ == Type::Move ? getTrack() : handle_->getFrameRect().getExtent();
    const Rect thumb = type_ == Type::Move ? handle_->getSourceRect() : Rect();
    const Point offset = point - thumb.getExtent().getCenter() - track.getTopLeft();
    return isHorizontal() ? shareOf(offset.x, track.getWidth() - thumb.getWidth())
                          : 1.0f - shareOf(offset.y, track.getHeight() - thumb.getHeight());
}

// Input

Control* ControlValueSlider::findTargetAt(Point point) {
    if (!isVisible() || !hasFlags(ControlFlag::Enabled) || hasFlags(ControlFlag::ClickThrough)) return nullptr;
    // True when either Alt is down or the setting is reversed, but not both. The children are then
    // asked first, each in its own coordinates, and the slider takes the point if none of them
    // wants it.
    if (System::isKeyDown(System::VirtualKey::Alt) != isAltReversed()) {
        for (const auto& child : getChildren())
            if (Control* target = child->findTargetAt(point - child->getBounds().getTopLeft())) return target;
    }
    return getLocalRect().contains(point) ? this : nullptr;
}

bool ControlValueSlider::receive(const Message& message) {
    if (const auto* press = message.as<WindowMessage>(WindowCode::LeftDown)) jumpUnlessOnThumb(press->point);
    if (const auto* entry = message.as<WindowMessage>(WindowCode::PointerEntered)) {
        const Rect thumb = getHandleRect();
        // Only the columns of the thumb count here, at whatever height the pointer enters. The
        // base class does not see such a message.
        if (thumb.left <= entry->point.x && entry->point.x <= thumb.right) return true;
    }
    return ControlValue::receive(message);
}

void ControlValueSlider::jumpUnlessOnThumb(Point point) {
    if (!handle_ || grabAnywhere_ || System::isKeyDown(System::VirtualKey::Control)) return;
    Rect grip = getHandleRect() + getHandleOrigin();
    grip.inflate(0, kGrabMargin);
    // A press on the grip leaves the value alone, so that taking the thumb off its centre does not
    // make it jump.
    if (!grip.contains(point)) setNormalizedValue(getValueAt(point));
}

// Drawing

void ControlValueSlider::draw(Canvas& canvas, const Rect& /*dirty*/) {
    // The missing handle is settled first, since the other drawing methods dereference it.
    if (!handle_)
        drawPlain(canvas);
    else if (type_ == Type::Move)
        drawThumb(canvas);
    else if (isHorizontal())
        drawHorizontalFill(canvas);
    else
        drawVerticalFill(canvas);
}

void ControlValueSlider::drawThumb(Canvas& canvas) const {
    Rect thumb = getHandleRect();
    thumb.setSize(handle_->getFrameRect());
    canvas.drawBitmap(*handle_, handle_->getFrameAt(getNormalizedValue()), thumb);
}

void ControlValueSlider::drawHorizontalFill(Canvas& canvas) const {
    const Rect picture = handle_->getFrame(kEmptyFrame);
    const int level = roundShare(getNormalizedValue(), picture.getWidth());
    drawPart(canvas, kEmptyFrame, {level, picture.top, picture.getWidth() - level, picture.getHeight()});
    drawPart(canvas, kFullFrame, {0, picture.top, level, picture.getHeight()});
}

// Splits the picture at the value. With 100 rows and a value of 0.3, a bottom fill shows the empty
// picture in rows 0 to 70 and the full one in 70 to 100; a top fill has the full one in rows 0 to
// 30.
void ControlValueSlider::drawVerticalFill(Canvas& canvas) const {
    const Rect picture = handle_->getFrame(kEmptyFrame);
    const float value = getNormalizedValue();
    Rect empty = getRows(picture, value, 1.0f);
    Rect full = getRows(picture, 0.0f, value);
    if (fillFrom_ == FillFrom::Top) {
        empty = getRows(picture, 0.0f, 1.0f - value);
        full = getRows(picture, 1.0f - value, 1.0f);
    } else if (fillFrom_ == FillFrom::Center) {
        empty = getRows(picture, 0.0f, 1.0f);
        // From the middle to the value, on whichever side it lies: 0.8 of 100 rows fills rows 20
        // to 50.
        full = getRows(picture, std::min(value, 0.5f), std::max(value, 0.5f));
    }

    // However little is full, the minimum shows, and inside the picture.
    const int height = picture.getHeight();
    const int minimum = std::clamp(minimumFill_, 0, height);
    // Holding top to height - minimum leaves room for the minimum below it, and keeps the bounds
    // of the clamp in order. With 100 rows, a minimum of 10 and a bottom fill at zero, top goes
    // from 100 to 90 and the height from 0 to 10.
    const int top = std::min(std::max(full.top, roundShare(0.5f, minimum)), height - minimum);
    full = {full.left, top, full.getWidth(), std::clamp(full.getHeight(), minimum, height - top)};

    // The empty part goes first, because a centre fill or the minimum can overlap it and has to
    // stay on top.
    drawPart(canvas, kEmptyFrame, empty);
    drawPart(canvas, kFullFrame, full);
}

// The part is given as it lies in the control. For the full picture its source is moved by that
// frame's corner, while the target stays, so both pictures line up.
void ControlValueSlider::drawPart(Canvas& canvas, int frame, const Rect& part) const {
    const Point corner = frame == kEmptyFrame ? Point() : handle_->getFrame(frame).getTopLeft();
    if (!part.isEmpty()) canvas.drawBitmap(*handle_, part + corner, part);
}

void ControlValueSlider::drawPlain(Canvas& canvas) const {
    canvas.setBrushColor(Color::white);
    canvas.fillRect(getLocalRect());
    canvas.setFont(Font("Verdana", 10.0f));
    drawPlainBar(canvas, *this, kPlainFill, Align::Middle);
}

}  // namespace velk
