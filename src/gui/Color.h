#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace velk {

/// An RGBA colour with channels in 0..1. Arithmetic leaves the alpha alone and clamps its result; `none`, which
/// stands for "transparent" or "not set", is exempt from clamping.
class Color {
public:
    static const Color none, black, white, red, orange, yellow, green, cyan, blue;

    constexpr Color() = default;
    /// From channels in 0..255.
    constexpr Color(int r, int g, int b, int a = 255) : Color(fromByte(r), fromByte(g), fromByte(b), fromByte(a)) {}
    constexpr Color(float r, float g, float b, float a = 1.0f) : r_(r), g_(g), b_(b), a_(a) { clamp(); }

    [[nodiscard]] static constexpr Color copy(const Color& c) { return c.withAlpha(c.a_); }
    [[nodiscard]] constexpr Color withAlpha(float alpha) const { return {r_, g_, b_, alpha}; }

    [[nodiscard]] constexpr float getR() const { return r_; }
    [[nodiscard]] constexpr float getG() const { return g_; }
    [[nodiscard]] constexpr float getB() const { return b_; }
    [[nodiscard]] constexpr float getA() const { return a_; }
    /// The channels in 0..255.
    void getRGB(short& r, short& g, short& b) const;
    void getRGBA(short& r, short& g, short& b, short& a) const;
    /// The system's form of the colour, red in the lowest byte.
    [[nodiscard]] std::uint32_t getColorRef() const;

    /// Ignores the alpha.
    constexpr bool operator==(const Color& c) const { return r_ == c.r_ && g_ == c.g_ && b_ == c.b_; }
    [[nodiscard]] constexpr bool isNone() const { return r_ == fromByte(-1) && g_ == r_ && b_ == r_; }

    constexpr Color operator+(const Color& c) const { return {r_ + c.r_, g_ + c.g_, b_ + c.b_, a_}; }
    constexpr Color operator*(float x) const { return {r_ * x, g_ * x, b_ * x, a_}; }
    constexpr Color& operator+=(const Color& c) { return *this = *this + c; }
    constexpr Color& operator-=(const Color& c) { return *this = {r_ - c.r_, g_ - c.g_, b_ - c.b_, a_}; }
    constexpr Color& operator*=(float x) { return *this = *this * x; }
    constexpr Color& operator/=(float x) { return *this *= 1.0f / x; }

    void brighten(float amount) { *this *= 1.0f + amount; }
    void darken(float amount) { *this *= 1.0f - amount; }
    /// Each channel becomes the given value minus the channel: 1, 1, 1 gives the complement.
    void invert(short r, short g, short b);
    /// Moves toward `other` by the fraction `t`.
    void blend(const Color& other, float t);
    /// Raises red, green and blue to the power `gamma`, without clamping.
    void applyGamma(float gamma);

    constexpr void clamp() {
        if (isNone()) return;
        for (float* channel : {&r_, &g_, &b_, &a_}) *channel = clampUnit(*channel);
    }

    /// Reads "#rrggbb"; any other text changes nothing and gives false.
    bool parse(std::string_view text);

    /// Limits an intensity or an opacity to 0..1; NaN becomes 0.
    [[nodiscard]] static constexpr float clampUnit(float x) { return x > 1.0f ? 1.0f : (x > 0.0f ? x : 0.0f); }

private:
    static constexpr float fromByte(int value) { return static_cast<float>(value) * (1.0f / 255.0f); }

    float r_ = 0.0f;
    float g_ = 0.0f;
    float b_ = 0.0f;
    float a_ = 0.0f;
};

inline constexpr Color Color::none{-1, -1, -1};
inline constexpr Color Color::black{0, 0, 0};
inline constexpr Color Color::white{255, 255, 255};
inline constexpr Color Color::red{255, 0, 0};
inline constexpr Color Color::orange{255, 127, 0};
inline constexpr Color Color::yellow{255, 255, 0};
inline constexpr Color Color::green{0, 255, 0};
inline constexpr Color Color::cyan{0, 255, 255};
inline constexpr Color Color::blue{0, 0, 255};

}  // namespace velk
