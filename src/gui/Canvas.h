#pragma once

#include "core/Rect.h"
#include "core/SharedPtr.h"
#include "core/Win32Types.h"
#include "gui/Color.h"
#include "gui/Font.h"
#include "gui/graphics/Pixels.h"
#include "gui/graphics/Vertex.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace velk {

class Bitmap;
class Rasterizer;
class Surface;
class Window;
struct DrawingKit;

enum class PathMode { Fill = 0, Stroke = 1, StrokeAndFill = 3 };

/// The surface that controls paint on. Everything is drawn into memory, shapes anti-aliased and text by GDI;
/// `endPaint` shows the result in a window or a device context.
///
/// Drawing coordinates are device coordinates minus the origin. Whatever would be drawn in `Color::none` is left out.
/// The current opacity applies to bitmaps and canvases alone. [editor thread]
class Canvas {
public:
    /// From this opacity on, a canvas is copied rather than blended, so a layer would change nothing.
    static constexpr float kNearlyOpaque = 0.99f;

    /// Paints into `dc`, or into the window's own device context when none is given.
    explicit Canvas(Window* window, HDC dc = nullptr);
    /// An offscreen canvas of that size. It can be drawn on at once, and given a window or a device context later.
    explicit Canvas(const Rect& area);
    /// A layer: a copy of that area of `parent`, with the same drawing coordinates, to be drawn on and then blended
    /// back with `drawCanvas`. Layers are cheap; their memory is reused.
    Canvas(Canvas& parent, const Rect& area);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    void attachWindow(Window* window);
    /// Takes effect only while the canvas has nowhere to show its paints.
    void attachDC(HDC dc);
    /// The picture as a device context, with the present origin and clip. `flush` after drawing on it.
    [[nodiscard]] HDC getDC();
    [[nodiscard]] const Rect& getRect() const { return rect_; }

    /// Clips to `area`, which starts out in the background colour or, without `doubleBuffer`, as the window shows it.
    void beginPaint(const Rect& area, bool doubleBuffer = true);
    void endPaint();
    void flush();

    /// Keeps the origin, the clip and the four drawing colours until the matching `restore`.
    void save();
    void restore();

    /// Replaces the opacity, rather than multiplying it, until the matching `popAlpha`.
    void pushAlpha(float alpha);
    void popAlpha();
    [[nodiscard]] float getAlpha() const { return alpha_; }

    /// Replaces the clip with a rectangle in device coordinates.
    void setClip(const Rect& deviceRect);
    /// Narrows the clip to a rectangle in drawing coordinates.
    void clipTo(const Rect& rect);
    /// In drawing coordinates.
    [[nodiscard]] Rect getClip() const;
    void clearClip() { state_.clip = rect_.getExtent(); }

    void offsetOrigin(Point offset) { state_.origin += offset; }
    [[nodiscard]] Point getOrigin() const { return state_.origin; }
    void resetOrigin() { state_.origin = {}; }
    /// This surface does not scale: a thumbnail is zoomed by `drawCanvas`.
    void setScale(float /*scaleX*/, float /*scaleY*/) {}

    void setPenColor(const Color& color) { state_.pen = color; }
    void setBrushColor(const Color& color) { state_.brush = color; }
    void setTextColor(const Color& color) { state_.text = color; }
    void setTextBackground(const Color& color) { state_.textBackground = color; }
    void setFont(const Font& font) { font_ = font; }
    [[nodiscard]] const Font& getFont() const { return font_; }

    /// Makes the background colour the brush and fills with it.
    void clear(const Rect& rect);
    void fillRect(const Rect& rect);
    /// One pixel wide, just inside the rectangle.
    void frameRect(const Rect& rect);

    void moveTo(Point p);
    /// One pixel wide, up to but not including `p`.
    void lineTo(Point p);
    /// Ends a series of lines, which this surface has already drawn.
    void strokeLines() {}
    /// Collects `moveTo` and `lineTo` until `endPath` closes and draws them.
    void beginPath(PathMode mode);
    void endPath();

    /// Filled with the brush and outlined with the pen.
    void ellipse(const Rect& rect);
    /// Counter-clockwise along the ellipse, between the rays from its centre through `start` and `end`.
    void arc(const Rect& rect, Point start, Point end);
    void pie(const Rect& rect, Point start, Point end);

    // These three lay a colour over the picture at that colour's own alpha, with no need for a layer.
    void blendRect(const Rect& rect, const Color& color);
    void fillPolygon(std::span<const Vertex> vertices, const Color& color);
    void drawPolyline(std::span<const Vertex> vertices, const Color& color, float width = 1.0f);

    /// A direction that `alignment` leaves open is taken from the font. Lines break only at line feeds.
    void drawText(std::string_view text, const Rect& box, Alignment alignment = {});
    /// Draws the frame of `bitmap` that each character's position in `alphabet` names.
    void drawBitmapText(std::string_view text, const Rect& box, const Bitmap& bitmap, std::string_view alphabet);
    /// The text's size in the current font, at the origin, with one pixel to spare below.
    [[nodiscard]] Rect measureText(std::string_view text) const;
    [[nodiscard]] static Rect measureText(std::string_view text, const Font& font);

    /// Stretches when the sizes differ, unless the bitmap's alpha is off: then it is copied as it is, and opaque.
    void drawBitmap(const Bitmap& bitmap, const Rect& source, const Rect& destination);
    /// Stretches when the sizes differ. Each rectangle is in its own canvas's drawing coordinates.
    void drawCanvas(Canvas& canvas, const Rect& source, const Rect& destination);

    /// All of the picture, in device coordinates.
    [[nodiscard]] PixelView getPixels();

private:
    struct State {
        Point origin;
        Rect clip;
        Color pen;
        Color brush;
        Color text;
        Color textBackground = Color::none;
    };
    struct Path {
        PathMode mode;
        std::vector<std::vector<Point>> figures;
    };

    Surface& getSurface();
    HDC getPlainDC();
    [[nodiscard]] Rect toDevice(Rect rect) const;
    void drawLine(Point from, Point to);
    void drawPixels(const PixelView& pixels, const Rect& source, const Rect& destination, Blend blend, int opacity);
    Rasterizer& beginShape();
    void drawClosedShape(std::vector<Vertex> outline, PathMode mode);

    SharedPtr<DrawingKit> kit_;  ///< Shared with the canvas's layers.
    std::unique_ptr<Surface> surface_;
    HDC target_ = nullptr;
    Rect rect_;
    Rect paintArea_;
    State state_;
    std::vector<State> savedStates_;
    float alpha_ = 1.0f;
    std::vector<float> savedAlphas_;
    Font font_;
    Point penPosition_;
    std::optional<Path> path_;
};

}  // namespace velk
