#pragma once

#include "core/Win32Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// What a window shows.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  ///< 0xRRGGBB, row by row from the top.

    /// The client area as it is now; it does not ask the window to paint.
    [[nodiscard]] static Picture capture(HWND window);

    [[nodiscard]] std::uint32_t at(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
    /// Throws when it cannot.
    void savePng(const std::string& path) const;

    bool operator==(const Picture&) const = default;
};

}  // namespace host
