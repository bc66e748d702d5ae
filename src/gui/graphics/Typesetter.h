#pragma once

#include "core/Rect.h"
#include "gui/Font.h"
#include "gui/graphics/GdiObject.h"

#include <string_view>
#include <vector>

namespace velk {

/// The system's font for a description.
[[nodiscard]] GdiObject<HFONT> realizeFont(const Font& font, bool smooth = true);

/// Measures and draws text with GDI, and keeps the fonts it has realised.
class Typesetter {
public:
    /// In the colours that the device context has. A direction that `alignment` leaves open is taken from the font.
    void draw(HDC dc, std::string_view text, const Rect& box, const Font& font, Alignment alignment);
    /// The text's size, at the origin.
    [[nodiscard]] Rect measure(std::string_view text, const Font& font);

private:
    struct RealizedFont {
        Font font;
        bool smooth;
        GdiObject<HFONT> handle;
    };

    HFONT getHandle(const Font& font, bool smooth);

    std::vector<RealizedFont> fonts_;
};

}  // namespace velk
