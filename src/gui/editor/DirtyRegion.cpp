/*
 * Collects rectangles under a mutex until a caller takes the whole list at once.
 */
#include "gui/editor/DirtyRegion.h"

#include <algorithm>
#include <utility>

namespace velk {

void DirtyRegion::add(const Rect& rect) {
    if (rect.isEmpty()) return;
    const std::scoped_lock lock(mutex_);
    if (std::ranges::any_of(rects_, [&](const Rect& listed) { return listed.contains(rect); })) return;
    // Runs only for a rectangle that nothing listed covers, and drops the smaller ones that it
    // makes redundant.
    std::erase_if(rects_, [&](const Rect& listed) { return rect.contains(listed); });
    rects_.push_back(rect);
}

void DirtyRegion::append(const Rect& rect) {
    if (!rect.isSet()) return;
    const std::scoped_lock lock(mutex_);
    rects_.push_back(rect);
}

bool DirtyRegion::isEmpty() const {
    const std::scoped_lock lock(mutex_);
    return rects_.empty();
}

std::vector<Rect> DirtyRegion::take() {
    // The next list starts with room, so that another thread seldom has to allocate.
    constexpr std::size_t kUsualCount = 64;
    // Allocated before the lock is taken, so that other threads wait only for the swap.
    std::vector<Rect> taken;
    taken.reserve(kUsualCount);
    const std::scoped_lock lock(mutex_);
    std::swap(taken, rects_);
    return taken;
}

}  // namespace velk
