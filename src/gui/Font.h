#pragma once

#include "core/Flags.h"

#include <string>
#include <utility>

namespace velk {

enum class FontStyle { Normal = 0, Italic = 1 };
enum class FontWeight { Light = 0, Normal = 1, SemiBold = 2, Bold = 3, Black = 4 };

/// Where a text lies in its box: one horizontal and one vertical choice.
enum class Align {
    Left = 1,
    Right = 2,
    Center = 4,
    Top = 8,
    Bottom = 16,
    Middle = 32,
    Unsmoothed = 0x10000,  ///< For pixel fonts; counts only when given to `Canvas::drawText` itself.
};
using Alignment = Flags<Align>;

inline constexpr Alignment kAlignTopLeft{Align::Left, Align::Top};
inline constexpr Alignment kAlignBottomLeft{Align::Left, Align::Bottom};
inline constexpr Alignment kAlignCentered{Align::Center, Align::Middle};

/// The description of a text face. Sizes are pixels of character-cell height.
class Font {
public:
    Font() = default;
    /// A line height of 0 means the size plus two.
    Font(std::string name, float size, FontStyle style = FontStyle::Normal, FontWeight weight = FontWeight::Normal,
         Alignment alignment = kAlignTopLeft, float lineHeight = 0.0f)
        : name_(std::move(name)), size_(size), style_(style), weight_(weight), alignment_(alignment),
          lineHeight_(lineHeight != 0.0f ? lineHeight : size + 2.0f) {}

    bool operator==(const Font&) const = default;

    [[nodiscard]] const std::string& getName() const { return name_; }
    [[nodiscard]] float getSize() const { return size_; }
    [[nodiscard]] FontStyle getStyle() const { return style_; }
    [[nodiscard]] FontWeight getWeight() const { return weight_; }
    [[nodiscard]] Alignment getAlignment() const { return alignment_; }
    [[nodiscard]] float getLineHeight() const { return lineHeight_; }

    void setName(std::string name) { name_ = std::move(name); }
    void setSize(float size) { size_ = size; }
    void setStyle(FontStyle style) { style_ = style; }
    void setWeight(FontWeight weight) { weight_ = weight; }
    void setAlignment(Alignment alignment) { alignment_ = alignment; }
    void setLineHeight(float lineHeight) { lineHeight_ = lineHeight; }

    /// Scales the size; the line height stays.
    Font& operator*=(float factor) {
        size_ *= factor;
        return *this;
    }
    Font& operator/=(float divisor) {
        size_ /= divisor;
        return *this;
    }

private:
    std::string name_ = "Arial";
    float size_ = 12.0f;
    FontStyle style_ = FontStyle::Normal;
    FontWeight weight_ = FontWeight::Normal;
    Alignment alignment_ = kAlignTopLeft;
    float lineHeight_ = 14.0f;
};

}  // namespace velk
