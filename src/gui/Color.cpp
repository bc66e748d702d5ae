/*
 * Converts colours to and from bytes, system colours and text, and changes them in place; results
 * built through the constructor are clamped, while `applyGamma` writes the channels directly.
 */
#include "gui/Color.h"

#include "core/Text.h"

#include <cmath>

namespace velk {
namespace {

// Rounds to the nearest, as the cast alone would truncate: 0.5 gives 127.5 + 0.5 = 128, and the
// -1/255 of `none` gives -1.5, cut to -1.
short toByte(float channel) {
    return static_cast<short>(channel * 255.0f + std::copysign(0.5f, channel));
}

}  // namespace

void Color::getRGB(short& r, short& g, short& b) const {
    r = toByte(r_);
    g = toByte(g_);
    b = toByte(b_);
}

void Color::getRGBA(short& r, short& g, short& b, short& a) const {
    getRGB(r, g, b);
    a = toByte(a_);
}

std::uint32_t Color::getColorRef() const {
    // The narrowing to eight bits keeps a negative channel from spilling into its neighbours: -1
    // becomes 255.
    const auto byte = [](float channel) { return std::uint32_t{static_cast<std::uint8_t>(toByte(channel))}; };
    return byte(r_) | byte(g_) << 8 | byte(b_) << 16;
}

void Color::invert(short r, short g, short b) {
    *this = {static_cast<float>(r) - r_, static_cast<float>(g) - g_, static_cast<float>(b) - b_, a_};
}

void Color::blend(const Color& other, float t) {
    *this = {r_ + (other.r_ - r_) * t, g_ + (other.g_ - g_) * t, b_ + (other.b_ - b_) * t, a_};
}

void Color::applyGamma(float gamma) {
    for (float* channel : {&r_, &g_, &b_}) *channel = std::pow(*channel, gamma);
}

bool Color::parse(std::string_view text) {
    if (text.size() != std::string_view("#rrggbb").size() || !text.starts_with('#')) return false;
    const auto channelAt = [text](std::size_t position) {
        // An int selects the constructor for 0..255, whose default alpha is opaque.
        return static_cast<int>(parseHex(text.substr(position, 2)));
    };
    *this = {channelAt(1), channelAt(3), channelAt(5)};
    return true;
}

}  // namespace velk
