/*
 * Lends surfaces out and keeps those that come back, ordered by area. A request gets the first
 * spare that is large enough, or a new surface if there is none. Ownership moves with the pointer
 * both ways, so a surface in use is not in the list.
 */
#include "gui/graphics/SurfacePool.h"

#include <algorithm>

namespace velk {
namespace {

/// Sizes are rounded up, so that a surface also serves the layers that are a little larger.
int roundUp(int size) {
    constexpr int kGrain = 64;
    // Rounds up to a multiple of 64: 1 gives 64, 64 stays 64 and 65 gives 128.
    return (size + kGrain - 1) / kGrain * kGrain;
}

int areaOf(const std::unique_ptr<Surface>& surface) {
    return surface->getPixels().getBounds().getArea();
}

}  // namespace

std::unique_ptr<Surface> SurfacePool::take(int width, int height) {
    const auto fitting = std::ranges::find_if(
        spares_, [&](const auto& spare) { return spare->getPixels().getBounds() >= Rect(0, 0, width, height); });
    // Only new surfaces are rounded up; the search above compares with the size that was asked
    // for.
    if (fitting == spares_.end()) return std::make_unique<Surface>(roundUp(width), roundUp(height));
    auto surface = std::move(*fitting);
    spares_.erase(fitting);
    return surface;
}

void SurfacePool::giveBack(std::unique_ptr<Surface> surface) noexcept {
    const auto position = std::ranges::lower_bound(spares_, areaOf(surface), {}, areaOf);
    // The constructor reserved room for one more than the maximum, so this insertion does not
    // reallocate, which matters in a noexcept function.
    spares_.insert(position, std::move(surface));
    // The front is the smallest; the larger ones that stay can serve more requests.
    if (spares_.size() > kMaxSpares) spares_.erase(spares_.begin());
}

}  // namespace velk
