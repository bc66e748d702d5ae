/*
 * Copies the settings of one dictionary entry onto a bitmap. The geometry is worked out first: the
 * edge keys give a source rectangle, which is also the frame unless a usable "frames" grid resizes
 * the one and replaces the other. Coordinates pass through one clamping helper on the way, and the
 * remaining settings then go to the bitmap one by one.
 */
#include "storage/BitmapSettings.h"

#include "core/Log.h"
#include "gui/Bitmap.h"
#include "storage/Dictionary.h"

#include <algorithm>

namespace velk {
namespace {

/// How the "frames" value divides an image: "4x2", or a single number for both.
struct Grid {
    int columns = 0;
    int rows = 0;
};

Grid parseGrid(std::string_view text) {
    const int columns = parseLeadingNumber<int>(text).value_or(0);
    // In "4x2" this skips the digits and any blanks and finds the "x" at 1, leaving "2" for the
    // rows. With "4" the searches run out and pass npos on, so the grid is 4 by 4.
    const auto separator =
        text.find_first_not_of(" \t", text.find_first_not_of("0123456789", text.find_first_of("0123456789")));
    if (separator == std::string_view::npos) return {columns, columns};
    return {columns, parseLeadingNumber<int>(text.substr(separator + 1)).value_or(columns)};
}

/// Kept far enough from the ends of `int` for any sum of coordinates.
int getCoordinate(const Dictionary& entry, std::string_view key, int fallback) {
    constexpr int kLimit = 1 << 24;
    return std::clamp(entry.find<int>(key).value_or(fallback), -kLimit, kLimit);
}

Rect getSourceRect(const Dictionary& entry, const Rect& image) {
    const int left = getCoordinate(entry, "left", 0);
    const int top = getCoordinate(entry, "top", 0);
    // These defaults build on the edges just read: left 10 on an image 100 wide gives right 110,
    // so the size is kept.
    return Rect::fromEdges(left, top, getCoordinate(entry, "right", left + image.getWidth()),
                           getCoordinate(entry, "bottom", top + image.getHeight()));
}

/// The first frame of a strip; empty when the grid leaves none.
Rect getCell(const Grid& grid, bool horizontal, const Rect& image) {
    // Also guards the divisions in applyFrames(), which run only when the cell is not empty.
    if (grid.columns <= 0 || grid.rows <= 0) return {};
    if (horizontal) return {0, 0, image.getWidth() / grid.columns, image.getHeight()};
    return {0, 0, image.getWidth(), image.getHeight() / grid.columns};
}

void applyFrames(const Dictionary& entry, Bitmap& bitmap) {
    const Rect image = bitmap.getBounds();
    Rect source = getSourceRect(entry, image);
    Rect frame = source;

    if (const auto text = entry.find<std::string>("frames")) {
        const Grid grid = parseGrid(*text);
        const Rect cell = getCell(grid, entry.getBool("horizontal"), image);
        if (cell.isEmpty()) {
            logLine(LogLevel::Error, "ignoring frames \"%s\" of bitmap %s", text->c_str(), entry.getName().c_str());
        } else {
            frame = cell;
            source.setSize(image.getWidth() / grid.columns, image.getHeight() / grid.rows);
            if (source == image) source = cell;
        }
    }
    bitmap.setSourceRect(source);
    bitmap.setFrameRect(frame);
    if (const auto count = entry.find<int>("nrframes")) bitmap.setFrameCount(*count);
}

}  // namespace

// Origin and flicker are set to 0 when the entry lacks them; the last three settings then keep the
// bitmap's own values.
void applyBitmapSettings(const Dictionary& entry, Bitmap& bitmap) {
    applyFrames(entry, bitmap);
    bitmap.setOrigin({getCoordinate(entry, "xorigin", 0), getCoordinate(entry, "yorigin", 0)});
    bitmap.setFlicker(entry.getFloat("flicker"));
    if (const auto alphabet = entry.find<std::string>("alphabet")) bitmap.setAlphabet(*alphabet);
    if (const auto useAlpha = entry.find<bool>("usealpha")) bitmap.setUseAlpha(*useAlpha);
    if (const auto transparency = entry.find<float>("transparency")) bitmap.setTransparency(*transparency);
}

}  // namespace velk
