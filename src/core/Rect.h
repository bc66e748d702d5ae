#pragma once

namespace velk {

/// A rectangle in pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Rect&) const = default;
};

}  // namespace velk
