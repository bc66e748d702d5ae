#pragma once

#include "core/Point.h"
#include "core/Win32Types.h"

#include <string_view>

namespace host {

/// A visible top-level window for an editor to open in. The user's closing it only hides it.
class Frame {
public:
    /// Throws when there is no display.
    Frame(velk::Point clientSize, std::string_view title);
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame();

    [[nodiscard]] HWND getHandle() const { return handle_; }

private:
    HWND handle_;
};

}  // namespace host
