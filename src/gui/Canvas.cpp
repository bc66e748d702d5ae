/*
 * Draws shapes, text and bitmaps into a picture in memory, which `getSurface` makes on first use
 * and `endPaint` copies to the target. Shapes and bitmaps write pixels directly through
 * `getPixels`, while text goes through GDI on a device context of the same surface, so GDI's queue
 * has to be flushed between the two. Coordinates come in relative to the origin, become device
 * coordinates by adding it, and are then cut to the clip, which `setClip` and `clearClip` keep
 * inside the picture. A layer shares its parent's kit and takes its surface from the pool there.
 */
#include "gui/Canvas.h"

#include "core/Log.h"
#include "core/Text.h"
#include "gui/Bitmap.h"
#include "gui/Window.h"
#include "gui/graphics/Oval.h"
#include "gui/graphics/Rasterizer.h"
#include "gui/graphics/SurfacePool.h"
#include "gui/graphics/Typesetter.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace velk {

/// What is costly to make and worth keeping from one paint to the next.
struct DrawingKit {
    // Layers take their surfaces from this pool, and `~Canvas` hands in whatever surface it holds,
    // a layer's or not.
    SurfacePool surfaces;
    Rasterizer rasterizer;
    Typesetter typesetter;
};

namespace {

constexpr Color kBackground = Color::white;

int toOpacity(float alpha) {
    return static_cast<int>(alpha * static_cast<float>(kOpaque));
}

/// The pen and the brush ignore their colour's alpha.
Color solid(const Color& color) {
    // `Color::none` keeps its negative channels here, so `isNone` still holds and nothing is drawn
    // with such a pen or brush.
    return color.withAlpha(1.0f);
}

Rect withRoomBelow(Rect textSize) {
    ++textSize.bottom;
    return textSize;
}

void copyArea(HDC from, HDC to, const Rect& area) {
    BitBlt(to, area.left, area.top, area.getWidth(), area.getHeight(), from, area.left, area.top, SRCCOPY);
    // GDI may still hold the copy in its batch; pixels are also read and written directly, so it
    // must be carried out first.
    GdiFlush();
}

}  // namespace

Canvas::Canvas(const Rect& area) : kit_(makeShared<DrawingKit>()), rect_(area) {
    clearClip();
}

// `attachDC` comes first because only the first target counts: a given `dc` wins, and a null one
// leaves the choice to `attachWindow`.
Canvas::Canvas(Window* window, HDC dc) : Canvas(Rect()) {
    attachDC(dc);
    attachWindow(window);
}

Canvas::Canvas(Canvas& parent, const Rect& area)
    : kit_(parent.kit_), surface_(kit_->surfaces.take(area.getWidth(), area.getHeight())), rect_(area) {
    clearClip();
    // Puts the area's corner on the first pixel, so the parent's coordinates go on working: for an
    // area at (30, 20), a point at (35, 22) lands on pixel (5, 2).
    state_.origin = -area.getTopLeft();
    // Where the area sticks out of the parent there is nothing to copy, and a reused surface may
    // hold an old picture.
    if (!parent.rect_.getExtent().contains(parent.toDevice(area))) blendRect(area, kBackground);
    drawCanvas(parent, area, area);
}

Canvas::~Canvas() {
    if (surface_) kit_->surfaces.giveBack(std::move(surface_));
}

void Canvas::attachWindow(Window* window) {
    if (!window) return;
    // Needs the old `rect_`, so it precedes the assignment. A surface of the right size keeps its
    // picture; otherwise `getSurface` makes another on the next use, and views or device contexts
    // taken from the old one are void.
    if (window->getRect().getExtent() != rect_.getExtent()) surface_.reset();
    rect_ = window->getRect();
    alpha_ = 1.0f;
    font_ = {};
    clearClip();
    attachDC(window->getDC());
}

void Canvas::attachDC(HDC dc) {
    if (!target_) target_ = dc;
}

HDC Canvas::getDC() {
    const HDC dc = getPlainDC();
    // The clip is in device coordinates but GDI reads it as logical ones, so it has to be set
    // while the origin is still zero.
    IntersectClipRect(dc, state_.clip.left, state_.clip.top, state_.clip.right, state_.clip.bottom);
    SetViewportOrgEx(dc, state_.origin.x, state_.origin.y, nullptr);
    return dc;
}

// Pair each call with `endPaint`, which pops the opacity pushed here, even when there is no
// target.
void Canvas::beginPaint(const Rect& area, bool doubleBuffer) {
    pushAlpha(1.0f);
    setClip(area);
    // Kept apart from the clip, which may change during the paint: `endPaint` still copies this
    // whole area.
    paintArea_ = state_.clip;
    if (!target_)
        logLine(LogLevel::Error, "Canvas failed to acquire drawing port");
    else if (doubleBuffer)
        fillPixels(getPixels().crop(paintArea_), toPixel(kBackground), kOpaque);
    else
        copyArea(target_, getPlainDC(), paintArea_);
}

void Canvas::endPaint() {
    if (target_) copyArea(getPlainDC(), target_, paintArea_);
    popAlpha();
}

void Canvas::flush() {
    GdiFlush();
}

void Canvas::save() {
    savedStates_.push_back(state_);
}

// Without a matching `save` this changes nothing. The font and the opacity are not part of the
// state.
void Canvas::restore() {
    if (savedStates_.empty()) return;
    state_ = savedStates_.back();
    savedStates_.pop_back();
}

void Canvas::pushAlpha(float alpha) {
    savedAlphas_.push_back(alpha_);
    alpha_ = Color::clampUnit(alpha);
}

void Canvas::popAlpha() {
    if (savedAlphas_.empty()) return;
    alpha_ = savedAlphas_.back();
    savedAlphas_.pop_back();
}

void Canvas::setClip(const Rect& deviceRect) {
    const Rect clip = deviceRect.getIntersection(rect_.getExtent());
    // Whatever form an empty intersection takes, the clip becomes the plain empty rectangle.
    state_.clip = clip.isEmpty() ? Rect() : clip;
}

void Canvas::clipTo(const Rect& rect) {
    setClip(toDevice(rect).getIntersection(state_.clip));
}

Rect Canvas::getClip() const {
    return state_.clip - state_.origin;
}

void Canvas::clear(const Rect& rect) {
    setBrushColor(kBackground);
    fillRect(rect);
}

void Canvas::fillRect(const Rect& rect) {
    blendRect(rect, solid(state_.brush));
}

void Canvas::frameRect(const Rect& rect) {
    // With no height, the lower side at `bottom - 1` would be drawn above the rectangle.
    if (rect.isEmpty()) return;
    const int width = rect.getWidth();
    const int height = rect.getHeight();
    // For a 10 by 5 rectangle at (0, 0), the lower side is row 4 and the right one column 9.
    // Corners are painted twice, which does not show because the pen is made opaque.
    for (const Rect& side : {Rect(rect.left, rect.top, width, 1), Rect(rect.left, rect.bottom - 1, width, 1),
                             Rect(rect.left, rect.top, 1, height), Rect(rect.right - 1, rect.top, 1, height)})
        blendRect(side, solid(state_.pen));
}

void Canvas::moveTo(Point p) {
    penPosition_ = p;
    if (path_) path_->figures.push_back({p});
}

void Canvas::lineTo(Point p) {
    if (path_)
        path_->figures.back().push_back(p);
    else
        drawLine(penPosition_, p);
    penPosition_ = p;
}

void Canvas::beginPath(PathMode mode) {
    // The first figure starts at the pen, so `lineTo` has a figure to extend even without a
    // `moveTo`. If a `moveTo` does come first, this figure keeps its single point and
    // `drawClosedShape` drops it.
    path_ = Path{mode, {{penPosition_}}};
}

void Canvas::endPath() {
    if (!path_) return;
    // Each figure is closed and filled by itself, so one inside another leaves no hole.
    for (const std::vector<Point>& figure : path_->figures) {
        std::vector<Vertex> outline(figure.size());
        // A fill alone keeps to the pixel grid; a stroke runs through the pixels' centres.
        std::ranges::transform(figure, outline.begin(),
                               path_->mode == PathMode::Fill ? Vertex::cornerOf : Vertex::centerOf);
        drawClosedShape(std::move(outline), path_->mode);
    }
    path_.reset();
}

void Canvas::ellipse(const Rect& rect) {
    drawClosedShape(Oval(rect).trace(), PathMode::StrokeAndFill);
}

void Canvas::arc(const Rect& rect, Point start, Point end) {
    drawPolyline(Oval(rect).trace(start, end), solid(state_.pen));
}

void Canvas::pie(const Rect& rect, Point start, Point end) {
    const Oval oval(rect);
    std::vector<Vertex> outline = oval.trace(start, end);
    // With the centre as last point, closing the outline adds the second of the two straight
    // edges.
    outline.push_back(oval.getCenter());
    drawClosedShape(std::move(outline), PathMode::StrokeAndFill);
}

void Canvas::blendRect(const Rect& rect, const Color& color) {
    if (color.isNone()) return;
    fillPixels(getPixels().crop(toDevice(rect).getIntersection(state_.clip)), toPixel(color), toOpacity(color.getA()));
}

void Canvas::fillPolygon(std::span<const Vertex> vertices, const Color& color) {
    if (color.isNone()) return;
    Rasterizer& shape = beginShape();
    shape.addPolygon(vertices);
    shape.fill(toPixel(color), toOpacity(color.getA()));
}

void Canvas::drawPolyline(std::span<const Vertex> vertices, const Color& color, float width) {
    if (color.isNone()) return;
    Rasterizer& shape = beginShape();
    shape.addStroke(vertices, width);
    shape.fill(toPixel(color), toOpacity(color.getA()));
}

void Canvas::drawText(std::string_view text, const Rect& box, Alignment alignment) {
    if (text.empty() || state_.text.isNone()) return;
    const HDC dc = getDC();
    SetTextColor(dc, state_.text.getColorRef());
    SetBkColor(dc, state_.textBackground.getColorRef());
    // As a system colour, `none` would come out as white, so the mode has to keep the background
    // from being painted.
    SetBkMode(dc, state_.textBackground.isNone() ? TRANSPARENT : OPAQUE);
    kit_->typesetter.draw(dc, text, box, font_, alignment);
    flush();
}

void Canvas::drawBitmapText(std::string_view text, const Rect& box, const Bitmap& bitmap, std::string_view alphabet) {
    const std::wstring characters = toWide(alphabet);
    Point pen = box.getTopLeft();
    for (const wchar_t character : toWide(text)) {
        // The position is the frame number: with the alphabet "0123456789", the text "42" draws
        // frames 4 and 2. A character that is not in the alphabet takes up no room.
        const std::size_t index = characters.find(character);
        if (index == std::wstring::npos) continue;
        const Rect frame = bitmap.getFrame(static_cast<int>(index));
        const Rect destination = frame.getExtent() + pen;
        if (destination.intersects(box)) {
            pushAlpha(bitmap.getTransparency());
            drawBitmap(bitmap, frame, destination);
            popAlpha();
        }
        // Frames outside the box advance the pen too, or the later ones would shift.
        pen.x += frame.getWidth();
    }
}

Rect Canvas::measureText(std::string_view text) const {
    return withRoomBelow(kit_->typesetter.measure(text, font_));
}

Rect Canvas::measureText(std::string_view text, const Font& font) {
    return withRoomBelow(Typesetter().measure(text, font));
}

void Canvas::drawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& destination) {
    Rect placed = destination;
    placed.offset(-bitmap.getOrigin());
    // Without alpha, the source rectangle takes on the destination's size, so `drawPixels` finds
    // equal sizes and does not stretch: a 10 by 10 source at (20, 0) for a 16 by 10 destination is
    // read as 16 by 10 from (20, 0).
    if (bitmap.getUseAlpha())
        drawPixels(bitmap.getPixels(), source, placed, Blend::Premultiplied, toOpacity(alpha_));
    else
        drawPixels(bitmap.getPixels(), placed.getExtent() + source.getTopLeft(), placed, Blend::Uniform, kOpaque);
}

void Canvas::drawCanvas(Canvas& canvas, const Rect& source, const Rect& destination) {
    drawPixels(canvas.getPixels(), canvas.toDevice(source), destination, Blend::Uniform,
               alpha_ < kNearlyOpaque ? toOpacity(alpha_) : kOpaque);
}

PixelView Canvas::getPixels() {
    return getSurface().getPixels().crop(rect_.getExtent());
}

Surface& Canvas::getSurface() {
    if (!surface_) {
        surface_ = std::make_unique<Surface>(rect_.getWidth(), rect_.getHeight());
        fillPixels(surface_->getPixels(), toPixel(kBackground), kOpaque);
    }
    return *surface_;
}

/// In device coordinates, and not clipped.
HDC Canvas::getPlainDC() {
    // The surface's device context may still carry the origin and clip of an earlier `getDC`, so
    // both are undone.
    const HDC dc = getSurface().getDC();
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SelectClipRgn(dc, nullptr);
    return dc;
}

Rect Canvas::toDevice(Rect rect) const {
    rect.offset(state_.origin);
    return rect;
}

void Canvas::drawLine(Point from, Point to) {
    const Point step = to - from;
    if (step.x != 0 && step.y != 0)
        return drawPolyline(std::array{Vertex::centerOf(from), Vertex::centerOf(to)}, solid(state_.pen));
    // A line without length draws nothing. From (5, 0) to (2, 0) the rectangle below starts at 6
    // with width -3: the start pixel 5 is in, the end pixel 2 is out.
    if (step == Point()) return;
    // Level and upright lines, the common kind, are thin rectangles. Going backwards, the first pixel is the far one.
    blendRect({from.x + (step.x < 0 ? 1 : 0), from.y + (step.y < 0 ? 1 : 0), step.x != 0 ? step.x : 1,
               step.y != 0 ? step.y : 1},
              solid(state_.pen));
}

void Canvas::drawPixels(const PixelView& pixels, const Rect& source, const Rect& destination, Blend blend,
                        int opacity) {
    const Rect target = toDevice(destination);
    Rect visible = target.getIntersection(state_.clip);
    if (visible.isEmpty() || pixels.crop(source).width == 0) return;

    // Stretches the whole source into a temporary image of the destination's size and starts again
    // from that. The sizes then agree, so this happens once at most.
    if (source.getExtent() != destination.getExtent()) {
        const Image stretched(destination.getWidth(), destination.getHeight());
        stretchPixels(pixels.crop(source), stretched.getPixels());
        return drawPixels(stretched.getPixels(), destination.getExtent(), destination, blend, opacity);
    }

    const Point sourceToTarget = target.getTopLeft() - source.getTopLeft();
    // Cuts off what the source has no pixels for, so that both crops below have the same size.
    // With the source at (10, 0) and the target at (100, 50) the shift is (90, 50), and pixel
    // (104, 50) is read from (14, 0).
    visible = visible.getIntersection(pixels.getBounds() + sourceToTarget);
    if (!visible.isEmpty())
        blendPixels(pixels.crop(visible - sourceToTarget), getPixels().crop(visible), blend, opacity);
}

Rasterizer& Canvas::beginShape() {
    // The rasterizer sees the clipped part alone, so its zero point is the clip's corner: with the
    // origin at (100, 40) and the clip from (90, 30), the shift is (10, 10). The canvas and its
    // layers share one rasterizer, so fill a shape before beginning the next.
    kit_->rasterizer.begin(getPixels().crop(state_.clip), Vertex::cornerOf(state_.origin - state_.clip.getTopLeft()));
    return kit_->rasterizer;
}

void Canvas::drawClosedShape(std::vector<Vertex> outline, PathMode mode) {
    if (outline.size() < 2) return;
    outline.push_back(outline.front());
    // The fill goes first so that the outline lies on top of it.
    if (mode != PathMode::Stroke) fillPolygon(outline, solid(state_.brush));
    if (mode != PathMode::Fill) drawPolyline(outline, solid(state_.pen));
}

}  // namespace velk
