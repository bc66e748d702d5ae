#pragma once

#include "gui/graphics/Surface.h"

#include <memory>
#include <vector>

namespace velk {

/// Keeps the surfaces of finished layers for the next ones: making a surface costs more than painting most controls.
class SurfacePool {
public:
    SurfacePool() { spares_.reserve(kMaxSpares + 1); }

    /// At least that large, with whatever was last drawn on it.
    [[nodiscard]] std::unique_ptr<Surface> take(int width, int height);
    void giveBack(std::unique_ptr<Surface> surface) noexcept;

private:
    static constexpr std::size_t kMaxSpares = 8;

    std::vector<std::unique_ptr<Surface>> spares_;  ///< Smallest first.
};

}  // namespace velk
