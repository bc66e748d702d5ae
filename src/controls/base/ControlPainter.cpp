/*
 * Paints the dirty part of a control and its children. The constructor works out that part twice,
 * as it shows and at full size, which differ only for a control shrunk into its thumbnail. paint()
 * sets the clip and the alpha, then draws the contents straight to the canvas or through a layer
 * that is scaled down at the end. The contents visit the children twice, once to paint them and
 * once for their overlays.
 */
#include "controls/base/ControlPainter.h"

#include "controls/Control.h"
#include "gui/Bitmap.h"
#include "gui/Canvas.h"

namespace velk {
namespace {

constexpr Color kDropColor{255, 190, 50};
constexpr float kHighlightAlpha = 0.5f;

// Both rectangles serve only as sizes, and from must not be empty, or the factors divide by zero.
// From a thumbnail of 50 by 25 to a control of 200 by 100, the corners (10, 5) and (20, 10) become
// (40, 20) and (80, 40).
Rect scaled(const Rect& rect, const Rect& from, const Rect& to) {
    const float factorX = static_cast<float>(to.getWidth()) / static_cast<float>(from.getWidth());
    const float factorY = static_cast<float>(to.getHeight()) / static_cast<float>(from.getHeight());
    Point topLeft = rect.getTopLeft();
    Point bottomRight = rect.getBottomRight();
    topLeft.scale(factorX, factorY);
    bottomRight.scale(factorX, factorY);
    return {topLeft, bottomRight};
}

/// Replaces the clip rather than narrowing it, so that an unclipped child can reach beyond its parent.
void clip(Canvas& canvas, const Rect& rect) {
    canvas.setClip(rect + canvas.getOrigin());
}

/// Draws that part of a bitmap that lies at the control's origin.
void drawInPlace(Canvas& canvas, const Bitmap& bitmap, const Rect& area) {
    const Rect part = area.getIntersection(bitmap.getBounds());
    if (!part.isEmpty()) canvas.drawBitmap(bitmap, part, part);
}

}  // namespace

// area_ is computed from shrunk_ and shown_, so the class must go on declaring it after them. An
// empty thumbnail counts as not shrunk, which keeps scaled() from dividing by zero.
ControlPainter::ControlPainter(Control& control, const Rect& dirty)
    : control_(control), shrunk_(control.hasFlags(ControlFlag::Collapsed) && !control.thumbnail_.isEmpty()),
      shown_(control.getLocalRect().getIntersection(dirty)),
      area_(shrunk_ ? scaled(shown_, control.thumbnail_, control.bounds_) : shown_) {}

void ControlPainter::paint(Canvas& canvas) const {
    if (shown_.isEmpty() || area_.isEmpty()) return;

    // Before the drawing, so that a change that arrives during it gets a paint of its own.
    control_.redraw(false);

    const float alpha = shrunk_ ? 1.0f : control_.getAlpha();
    canvas.save();
    clip(canvas, shown_);
    canvas.pushAlpha(alpha);
    // Drawn directly at a low alpha, the background would shine through the children; the layer
    // blends the finished picture as one.
    if (shrunk_ || alpha < Canvas::kNearlyOpaque)
        paintThroughLayer(canvas);
    else
        paintContents(canvas);
    // Drawn after the layer and straight to the canvas, so a thumbnail does not scale it down.
    paintIndicator(canvas);
    canvas.popAlpha();
    canvas.restore();

    // Asked for last, because the redraw(false) above would withdraw it.
    if (control_.hasFlags(ControlFlag::ContinuousRedraw)) control_.redraw();
}

void ControlPainter::paintThroughLayer(Canvas& canvas) const {
    Canvas layer(canvas, area_);
    // What shines through must be what lies behind the thumbnail, not what lies behind the full size.
    if (shrunk_) layer.drawCanvas(canvas, shown_, area_);
    paintContents(layer);
    canvas.drawCanvas(layer, area_, shown_);
}

template <class Visit> void ControlPainter::forEachDirtyChild(Canvas& canvas, Visit visit) const {
    for (const auto& child : control_.getChildren()) {
        if (!child->hasFlags(ControlFlag::Visible)) continue;
        const Rect bounds = child->getBounds();
        // An unclipped child is painted whole, even where it lies outside the dirty area.
        const Rect part = child->getClipMode() == ClipMode::Unclipped ? bounds : bounds.getIntersection(area_);
        if (part.isEmpty()) continue;

        canvas.save();
        canvas.offsetOrigin(bounds.getTopLeft());
        // In the child's own coordinates: a child at (30, 20) whose dirty part runs from there to
        // (50, 50) gets (0, 0) to (20, 30).
        visit(*child, part - bounds.getTopLeft());
        canvas.restore();
    }
}

void ControlPainter::paintContents(Canvas& canvas) const {
    paintBackground(canvas);
    control_.drawBackground(canvas, area_);
    forEachDirtyChild(canvas, [&](Control& child, const Rect& part) { child.paint(canvas, part); });
    control_.draw(canvas, area_);
    forEachDirtyChild(canvas, [&](Control& child, const Rect& part) {
        // forEachDirtyChild() moves only the origin, so the clip is still the parent's until it is
        // set here. The restore after the visit brings the parent's back for its own overlay.
        clip(canvas, part);
        child.drawOverlay(canvas, part);
    });
    paintOverlay(canvas);
}

void ControlPainter::paintBackground(Canvas& canvas) const {
    const Appearance& look = control_.look_;
    if (look.backgroundBitmap) {
        drawInPlace(canvas, *look.backgroundBitmap, area_);
    } else if (!look.background.isNone()) {
        canvas.setBrushColor(look.background);
        canvas.fillRect(area_);
    }
}

void ControlPainter::paintOverlay(Canvas& canvas) const {
    const Appearance& look = control_.look_;
    if (look.overlayBitmap) {
        canvas.pushAlpha(look.overlayAlpha);
        drawInPlace(canvas, *look.overlayBitmap, area_);
        canvas.popAlpha();
    } else if (!look.highlight.isNone()) {
        canvas.blendRect(area_, look.highlight.withAlpha(kHighlightAlpha));
    }
}

void ControlPainter::paintIndicator(Canvas& canvas) const {
    // The drop colour takes precedence, so the dot appears during a drag even on a control whose
    // own indicator is none.
    const Color& color = control_.hasFlags(ControlFlag::DropHighlight) ? kDropColor : control_.look_.indicator;
    if (!color.isNone()) control_.drawIndicator(canvas, color);
}

}  // namespace velk
