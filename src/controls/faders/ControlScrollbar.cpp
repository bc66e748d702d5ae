/*
 * Converts between rows of content and pixels of thumb, and turns presses, drags and wheel turns
 * into scrolling. Pointer moves go through moveThumbBy, and each change of position ends in
 * scrollBy, which keeps firstRow_ within the content. The thumb is computed from firstRow_
 * whenever it is needed and is not stored.
 */
#include "controls/faders/ControlScrollbar.h"

#include "gui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

/// For moves that go on while the button is held, which a bar derived from this one may start. A press on this one
/// pages once.
constexpr FourCC kMoveTimer = fourCC("move");
constexpr int kMovePeriodMs = 1000;

constexpr Color kColor{190, 190, 190};
constexpr int kThumbMargin = 2;
constexpr double kViewsPerPage = 0.9;
constexpr double kPixelsPerWheelDelta = -1.0 / 6.0;

int roundToPixels(double pixels) {
    return static_cast<int>(std::lrint(pixels));
}

/// 1 below the thumb, -1 above it, else 0.
int getSide(const Rect& thumb, Point point) {
    return (point.y > thumb.bottom) - (point.y < thumb.top);
}

}  // namespace

ControlScrollbar::ControlScrollbar(Editor* editor, const Rect& bounds)
    : ControlValue(editor, bounds), contentHeight_(bounds.getHeight()) {
    addTimer(kMoveTimer, kMovePeriodMs);
}

std::unique_ptr<Control> ControlScrollbar::clone() const {
    return std::make_unique<ControlScrollbar>(*this);
}

void ControlScrollbar::initialize() {
    scrollTo(0);
}

void ControlScrollbar::scrollBy(int pixels) {
    const int lastFirstRow = std::max(contentHeight_ - getViewHeight(), 0);
    // With 500 rows, a view of 200 and row 50 on top, a request for 400 is cut to 250. If the
    // content has shrunk, even a request for 0 moves back: from row 300 with 400 rows left it
    // becomes -100.
    const int moved = std::clamp(pixels, -firstRow_, lastFirstRow - firstRow_);
    if (moved == 0) return;

    firstRow_ += moved;
    if (Control* content = getParent()) {
        content->moveBy({0, -moved});
        moveBy({0, moved});
    }
}

void ControlScrollbar::setContentHeight(int height) {
    contentHeight_ = height;
    scrollBy(0);  // The view may now reach past the end.
    redraw();
}

void ControlScrollbar::setHideWhenIdle(bool hide) {
    hideWhenIdle_ = hide;
    redraw();
}

Rect ControlScrollbar::getThumbRect() const {
    if (contentHeight_ <= 0) return {};
    const int view = getViewHeight();
    // A view of 200 on 500 rows, scrolled to row 100, gives a thumb 80 high at 40.
    return {0, view * firstRow_ / contentHeight_, getBounds().getWidth(), view * view / contentHeight_};
}

void ControlScrollbar::moveThumbBy(int pixels) {
    // The inverse of the thumb's scale: 10 pixels of thumb are 25 rows when 200 of 500 are in
    // view. The view height must not be 0, which receive ensures through canScroll.
    scrollBy(pixels * contentHeight_ / getViewHeight());
}

bool ControlScrollbar::receive(const Message& message) {
    const auto* event = message.as<WindowMessage>();
    if (!event) return ControlValue::receive(message);
    if (!canScroll()) return false;

    switch (event->getCode()) {
    case WindowCode::LeftDown: return onPress(event->point);
    case WindowCode::LeftUp: return true;
    case WindowCode::LeftDoubleClick: onDoubleClick(event->point); return true;
    case WindowCode::PointerDragged:
        moveThumbBy(event->point.y - getDragAnchor().y);
        // The anchor follows the pointer, so that the next drag message adds just the distance
        // since this one.
        setDragAnchor(event->point);
        return true;
    // A delta of 120 scrolls by -20 pixels, towards the top.
    case WindowCode::Wheel: scrollBy(roundToPixels(event->data.asInt() * kPixelsPerWheelDelta)); return true;
    default: return ControlValue::receive(message);
    }
}

bool ControlScrollbar::onPress(Point point) {
    const int side = getSide(getThumbRect(), point);
    // A view of 200 pages by 180, which leaves a tenth of the old view visible. On the thumb the
    // side is 0 and nothing moves.
    scrollBy(side * roundToPixels(getViewHeight() * kViewsPerPage));
    setDragAnchor(point);
    // True when the press hit the thumb, judged by where the thumb was before paging.
    return side == 0;
}

/// Brings the thumb next to the pointer, where a drag may take over.
void ControlScrollbar::onDoubleClick(Point point) {
    const Rect thumb = getThumbRect();
    // On the thumb this centres it at the pointer. Beside it, half a thumb's height stays between
    // them: a thumb from 40 to 120 and a pointer at 180 give a move of 20, to 60 to 140.
    moveThumbBy(point.y - thumb.getHeight() / 2 - thumb.top - getSide(thumb, point) * thumb.getHeight());
    setDragAnchor(point);
}

void ControlScrollbar::draw(Canvas& canvas, const Rect& /*dirty*/) {
    canvas.setPenColor(kColor);
    if (canScroll() || !hideWhenIdle_) canvas.frameRect(getLocalRect());
    if (!canScroll()) return;

    Rect thumb = getThumbRect();
    thumb.deflate(kThumbMargin);
    canvas.setBrushColor(kColor);
    canvas.fillRect(thumb);
}

}  // namespace velk
