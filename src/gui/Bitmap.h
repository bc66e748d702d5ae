#pragma once

#include "core/Error.h"
#include "core/Rect.h"
#include "core/Rounding.h"
#include "core/SharedPtr.h"
#include "core/Win32Types.h"
#include "gui/Color.h"
#include "gui/graphics/Pixels.h"

#include <string>
#include <utility>
#include <vector>

namespace velk {

class File;
class Image;

/// A skin image with premultiplied alpha, the filmstrip of frames cut from it, and the skin's settings for drawing
/// it. A bitmap without an image draws nothing. [editor thread]
class Bitmap {
public:
    class PixelsData;

    Bitmap() = default;
    /// Geometry without an image.
    explicit Bitmap(const Rect& bounds) : bounds_(bounds), frameRect_(bounds) {}
    Bitmap(int width, int height) : Bitmap(Rect(0, 0, width, height)) {}
    /// Takes over a system bitmap.
    Bitmap(HBITMAP handle, const Rect& bounds);
    /// Stays without an image when the file cannot be loaded.
    explicit Bitmap(const File& file);
    /// Shares the image and takes its frames and its alpha switch; the other settings start afresh.
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap() = default;

    /// Loads a PNG of any colour type and depth, or a BMP. A failure changes nothing.
    Error loadFile(const File& file);
    void deleteImage() { image_.reset(); }
    /// Drops the image and restores the default transparency, flicker, alpha switch and frame count.
    void reset();

    [[nodiscard]] bool isLoaded() const { return image_ != nullptr; }
    [[nodiscard]] HBITMAP getHandle() const;
    /// Empty without an image.
    [[nodiscard]] PixelView getPixels() const;

    [[nodiscard]] const Rect& getBounds() const { return bounds_; }
    void setBounds(const Rect& bounds) { bounds_ = bounds; }
    /// The first cell of the filmstrip.
    [[nodiscard]] const Rect& getFrameRect() const { return frameRect_; }
    void setFrameRect(const Rect& rect) { frameRect_ = rect; }
    [[nodiscard]] const Rect& getSourceRect() const { return sourceRect_; }
    void setSourceRect(const Rect& rect) { sourceRect_ = rect; }
    /// Subtracted from every drawing destination.
    [[nodiscard]] Point getOrigin() const { return origin_; }
    void setOrigin(Point origin) { origin_ = origin; }
    [[nodiscard]] bool getUseAlpha() const { return useAlpha_; }
    void setUseAlpha(bool useAlpha) { useAlpha_ = useAlpha; }
    /// The characters of a bitmap font, in frame order.
    [[nodiscard]] const std::string& getAlphabet() const { return alphabet_; }
    void setAlphabet(std::string alphabet) { alphabet_ = std::move(alphabet); }

    /// The opacity of a bitmap font, lowered by a fresh random share of the flicker at each call.
    [[nodiscard]] float getTransparency() const;
    void setTransparency(float transparency) { transparency_ = transparency; }
    void setFlicker(float flicker) { flicker_ = flicker; }

    [[nodiscard]] int getColumnCount() const;
    [[nodiscard]] int getRowCount() const;
    [[nodiscard]] int getFrameCount() const;
    /// 0 means as many as fit.
    void setFrameCount(int count) { frameCount_ = count; }
    /// The all-zero rectangle when there is no such frame.
    [[nodiscard]] Rect getFrame(int index) const;
    [[nodiscard]] Rect getFrame(int row, int column) const { return getFrame(column + row * getColumnCount()); }
    /// The frame nearest to a position from 0, the first, to 1, the last.
    [[nodiscard]] Rect getFrameAt(float position) const {
        return getFrame(roundToInt(position * static_cast<float>(getFrameCount() - 1)));
    }

    /// Whether the first frame is at least half opaque at a point of the image; true without an image.
    [[nodiscard]] bool isOpaqueAt(Point p) const;

private:
    SharedPtr<Image> image_;
    Rect bounds_;
    Rect frameRect_;
    int frameCount_ = 0;
    Rect sourceRect_;
    Point origin_;
    bool useAlpha_ = true;
    float transparency_ = 1.0f;
    float flicker_ = 0.0f;
    std::string alphabet_;
};

/// A copy of a band of a bitmap's rows, as wide as one frame.
class Bitmap::PixelsData {
public:
    PixelsData() = default;
    /// Only the top and the height of `band` count.
    PixelsData(const Bitmap& bitmap, const Rect& band);

    [[nodiscard]] const Rect& getArea() const { return area_; }
    /// At a point of the image; all zero outside the area.
    [[nodiscard]] Color getPixel(Point p) const;

private:
    Rect area_;
    std::vector<Pixel> pixels_;
};

}  // namespace velk
