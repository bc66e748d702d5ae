#pragma once

#include "core/Rect.h"
#include "gui/graphics/Vertex.h"

#include <algorithm>

namespace velk {

/// Where the points of a magnitude response lie in a display: one in each column, with 0 dB on the middle row.
class ResponsePlot {
public:
    /// `scale` is the share of half the height that one doubling takes.
    ResponsePlot(const Rect& area, float scale) : middleRow_((area.getHeight() - 1) / 2), scale_(scale) {}

    [[nodiscard]] int getMiddleRow() const { return middleRow_; }

    /// `doublings` is the base-2 logarithm of the magnitude. What lies far outside is kept just out of sight.
    [[nodiscard]] Vertex locate(std::size_t column, float doublings) const {
        const auto middle = static_cast<float>(middleRow_);
        const float row = std::clamp((1.0f - doublings * scale_) * middle, -kOverhang, 2.0f * middle + kOverhang);
        return {static_cast<float>(column) + 0.5f, row + 0.5f};
    }

private:
    static constexpr float kOverhang = 4.0f;

    int middleRow_;
    float scale_;
};

}  // namespace velk
