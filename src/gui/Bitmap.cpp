/*
 * Loads a skin image and works out where the frames of its filmstrip lie. The bounds divided by
 * the frame rectangle give the columns and rows, from which the frame count and each frame's place
 * follow. Hit tests and pixel copies share one helper, which clips a band of rows to the image.
 */
#include "gui/Bitmap.h"

#include "core/Log.h"
#include "core/Random.h"
#include "gui/graphics/Image.h"
#include "gui/graphics/ImageFiles.h"

#include <algorithm>

namespace velk {
namespace {

/// The rows of `band`, from the image's left edge and as wide as one frame.
Rect getBandArea(const Bitmap& bitmap, const Rect& band) {
    return Rect(0, band.top, bitmap.getFrameRect().getWidth(), band.getHeight())
        .getIntersection(bitmap.getPixels().getBounds());
}

/// Unlike `Rect::contains`, without the right and bottom edges.
bool holdsPixel(const Rect& area, Point p) {
    // In an area 10 wide from 0, x = 9 is inside and x = 10 is not.
    return area.contains(Rect(p.x, p.y, 1, 1));
}

// A remainder makes no cell: a length of 105 holds 2 cells of 50. An empty cell gives 0 instead of
// a division by 0.
int countCells(int length, int cellLength) {
    return cellLength > 0 ? length / cellLength : 0;
}

}  // namespace

// The bounds are the caller's, not the image's. The handle is given up here and must not be used
// afterwards.
Bitmap::Bitmap(HBITMAP handle, const Rect& bounds) : Bitmap(bounds) {
    image_ = Image::copyOf(adoptGdiObject(handle).get());
}

Bitmap::Bitmap(const File& file) {
    if (loadFile(file).failed()) logLine(LogLevel::Verbose, "Bitmap::loadFile");
}

Bitmap::Bitmap(const Bitmap& other)
    : image_(other.image_), bounds_(other.bounds_), frameRect_(other.frameRect_), frameCount_(other.frameCount_),
      useAlpha_(other.useAlpha_) {}

Error Bitmap::loadFile(const File& file) {
    std::unique_ptr<Image> image = readPng(file);
    if (!image) image = readBmp(file);
    if (!image) return ErrorImportFailed(here(), file);

    image_ = std::move(image);
    bounds_ = image_->getPixels().getBounds();
    // A frame size set before loading survives it.
    if (!frameRect_.isSet()) frameRect_ = bounds_;
    return NoError();
}

// The bounds, the frame and source rectangles, the origin and the alphabet stay.
void Bitmap::reset() {
    deleteImage();
    frameCount_ = 0;
    useAlpha_ = true;
    transparency_ = 1.0f;
    flicker_ = 0.0f;
}

HBITMAP Bitmap::getHandle() const {
    return image_ ? image_->getHandle() : nullptr;
}

PixelView Bitmap::getPixels() const {
    return image_ ? image_->getPixels() : PixelView();
}

float Bitmap::getTransparency() const {
    return transparency_ - static_cast<float>(randomUniform()) * flicker_;
}

int Bitmap::getColumnCount() const {
    return bounds_.isEmpty() ? 0 : countCells(bounds_.getWidth(), frameRect_.getWidth());
}

int Bitmap::getRowCount() const {
    return bounds_.isEmpty() ? 0 : countCells(bounds_.getHeight(), frameRect_.getHeight());
}

// A count that was set wins over the number that fits.
int Bitmap::getFrameCount() const {
    return frameCount_ > 0 ? frameCount_ : getColumnCount() * getRowCount();
}

Rect Bitmap::getFrame(int index) const {
    if (index < 0 || index >= getFrameCount() || frameRect_.isEmpty()) return {};
    // A frame wider than the bounds gives 0 columns, which would divide by 0 below when a count
    // was set.
    const int columns = std::max(getColumnCount(), 1);
    // With 4 columns and frames of 50 by 20, frame 6 lies at column 2 of row 1, an offset of (100,
    // 20).
    return frameRect_ + Point(index % columns * frameRect_.getWidth(), index / columns * frameRect_.getHeight());
}

bool Bitmap::isOpaqueAt(Point p) const {
    if (!image_) return true;
    // This also keeps the row and column read below within the image.
    if (!holdsPixel(getBandArea(*this, frameRect_), p)) return false;
    return toColor(getPixels().row(p.y)[static_cast<std::size_t>(p.x)]).getA() >= 0.5f;
}

Bitmap::PixelsData::PixelsData(const Bitmap& bitmap, const Rect& band) {
    const Rect area = getBandArea(bitmap, band);
    if (area.isEmpty()) return;
    area_ = area;
    pixels_.resize(static_cast<std::size_t>(area.getArea()));
    // The new pixels are all zero, so blending over them at full opacity amounts to a copy.
    blendPixels(bitmap.getPixels().crop(area), {pixels_.data(), area.getWidth(), area.getHeight(), area.getWidth()},
                Blend::Uniform, kOpaque);
}

Color Bitmap::PixelsData::getPixel(Point p) const {
    if (!holdsPixel(area_, p)) return {};
    // The area starts at x = 0, so only the top is subtracted: with top 20 and width 50, the point
    // (7, 22) has index 107.
    const int index = (p.y - area_.top) * area_.getWidth() + p.x;
    return toColor(pixels_[static_cast<std::size_t>(index)]);
}

}  // namespace velk
