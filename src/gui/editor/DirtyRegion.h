#pragma once

#include "core/Rect.h"

#include <mutex>
#include <vector>

namespace velk {

/// The rectangles that wait to be repainted. [any thread]
class DirtyRegion {
public:
    /// Keeps no rectangle that lies inside another.
    void add(const Rect& rect);
    /// Appends a rectangle that is set, whatever it overlaps.
    void append(const Rect& rect);
    [[nodiscard]] bool isEmpty() const;
    /// Leaves the region empty.
    [[nodiscard]] std::vector<Rect> take();

private:
    mutable std::mutex mutex_;
    std::vector<Rect> rects_;
};

}  // namespace velk
