/*
 * Fills, blends and stretches rectangles of 32-bit pixels and converts single ones from and to
 * `Color`. Partly opaque fills and most blends pass through `combineRow`, which widens the
 * channels to sixteen bits, applies `mix` or `sourceOver` and packs them again. Full opacity
 * without alpha needs no arithmetic and becomes a plain fill or copy. Stretching goes its own way
 * and averages blocks of source pixels as integers. The loops follow the destination's size.
 */
#include "gui/graphics/Pixels.h"

#include "core/Rounding.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace velk {
namespace {

/// Two pixels with sixteen bits a channel, which leaves room for a product.
using WidePixels = __m128i;

WidePixels splat(int value) {
    return _mm_set1_epi16(static_cast<short>(value));
}

/// Channel times factor / 255, rounded to nearest.
WidePixels scale(WidePixels pixels, WidePixels factor) {
    // The largest sum, 255 * 255 + 128 = 65153, still fits sixteen unsigned bits. Multiplying by
    // 257 and keeping the high half divides by 255: for 200 * 128, 25728 * 257 >> 16 is 100.
    return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(pixels, factor), splat(128)), splat(257));
}

WidePixels mix(WidePixels source, WidePixels destination, WidePixels opacity) {
    // The difference may be negative and wrap, but the addition below wraps it back. Source 0 over
    // 200 at opacity 128 gives 200 + (0 - 100) = 100.
    const WidePixels difference = _mm_sub_epi16(scale(source, opacity), scale(destination, opacity));
    return _mm_add_epi16(destination, difference);
}

WidePixels sourceOver(WidePixels source, WidePixels destination) {
    constexpr int kAlphaToAll = _MM_SHUFFLE(3, 3, 3, 3);
    // Alpha is the fourth word of a widened pixel; the two shuffles copy it over the four words of
    // the lower and the upper pixel.
    const WidePixels alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, kAlphaToAll), kAlphaToAll);
    // The source is already multiplied by its alpha, so only the destination is scaled. Channel 64
    // with alpha 128 over 200 gives 64 + 200 * 127 / 255 = 164.
    return _mm_add_epi16(source, scale(destination, _mm_sub_epi16(splat(kOpaque), alpha)));
}

/// Replaces each pixel of `row` by `combine(source, pixel)`, four at a time. With a `kSourceStep` of 0, the same four
/// source pixels serve the whole row.
template <std::size_t kSourceStep, class Combine>
void combineRow(const Pixel* source, std::span<Pixel> row, Combine combine) {
    const __m128i zero = _mm_setzero_si128();
    const auto combineFour = [&](__m128i from, __m128i to) {
        // Packing saturates, so a sum above 255 stays at 255 instead of wrapping.
        return _mm_packus_epi16(combine(_mm_unpacklo_epi8(from, zero), _mm_unpacklo_epi8(to, zero)),
                                combine(_mm_unpackhi_epi8(from, zero), _mm_unpackhi_epi8(to, zero)));
    };
    const auto loadFour = [](const Pixel* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); };
    const auto loadOne = [](const Pixel* pixel) { return _mm_cvtsi32_si128(static_cast<int>(*pixel)); };

    std::size_t x = 0;
    // Rows may start at any pixel, hence the unaligned loads. A row of 10 takes two rounds of
    // four, and the loop below does the last two pixels without touching memory past the end.
    for (; x + 4 <= row.size(); x += 4) {
        const __m128i result = combineFour(loadFour(source + x * kSourceStep), loadFour(&row[x]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&row[x]), result);
    }
    for (; x < row.size(); ++x)
        row[x] =
            static_cast<Pixel>(_mm_cvtsi128_si32(combineFour(loadOne(source + x * kSourceStep), loadOne(&row[x]))));
}

void blendRow(std::span<const Pixel> source, std::span<Pixel> row, Blend blend, int opacity) {
    const WidePixels factor = splat(opacity);
    // With premultiplied pixels and partial opacity, the factor scales the source's alpha along
    // with its colours, which keeps them consistent for `sourceOver`.
    if (blend == Blend::Uniform && opacity == kOpaque)
        std::memmove(row.data(), source.data(), row.size_bytes());
    else if (blend == Blend::Uniform)
        combineRow<1>(source.data(), row, [factor](WidePixels from, WidePixels to) { return mix(from, to, factor); });
    else if (opacity == kOpaque)
        combineRow<1>(source.data(), row, [](WidePixels from, WidePixels to) { return sourceOver(from, to); });
    else
        combineRow<1>(source.data(), row,
                      [factor](WidePixels from, WidePixels to) { return sourceOver(scale(from, factor), to); });
}

Pixel average(const PixelView& block) {
    // The sums have 64 bits because some 16.8 million bright pixels would overflow 32.
    std::array<std::uint64_t, 4> sums{};
    for (int y = 0; y < block.height; ++y)
        for (const Pixel pixel : block.row(y))
            for (std::size_t channel = 0; channel < sums.size(); ++channel)
                sums[channel] += pixel >> 8 * channel & 0xFF;

    const auto count = static_cast<std::uint64_t>(block.getBounds().getArea());
    Pixel result = 0;
    // Adding half the count rounds to nearest: 10 and 13 average to (23 + 1) / 2 = 12. The block
    // must not be empty, or this divides by zero.
    for (std::size_t channel = 0; channel < sums.size(); ++channel)
        result |= static_cast<Pixel>((sums[channel] + count / 2) / count) << 8 * channel;
    return result;
}

/// The first source pixel that destination pixel `index` covers.
int firstCovered(int index, int sourceSize, int destinationSize) {
    // The product is formed in 64 bits, as two large sizes could overflow an int.
    return static_cast<int>(std::int64_t{index} * sourceSize / destinationSize);
}

}  // namespace

Pixel toPixel(const Color& color) {
    // Clamping first keeps an out-of-range channel from spilling into its neighbours when shifted.
    const auto byte = [](float channel) { return static_cast<Pixel>(roundToInt(Color::clampUnit(channel) * 255.0f)); };
    return byte(color.getA()) << 24 | byte(color.getR()) << 16 | byte(color.getG()) << 8 | byte(color.getB());
}

Color toColor(Pixel pixel) {
    const auto byte = [pixel](int shift) { return static_cast<int>(pixel >> shift & 0xFF); };
    return {byte(16), byte(8), byte(0), byte(24)};
}

PixelView PixelView::crop(const Rect& area) const {
    const Rect inside = area.getIntersection(getBounds());
    if (inside.isEmpty()) return {};
    // The stride stays that of the whole image, so rows of the part still step over the pixels
    // outside it. The result shares the same memory.
    return {row(inside.top).data() + inside.left, inside.getWidth(), inside.getHeight(), stride};
}

void fillPixels(std::span<Pixel> row, Pixel color, int opacity) {
    // Opacities outside 0..255 end here or in the plain fill, so `splat` gets 1..254.
    if (opacity <= 0) return;
    if (opacity >= kOpaque) return std::fill(row.begin(), row.end(), color);
    const std::array<Pixel, 4> source{color, color, color, color};
    const WidePixels factor = splat(opacity);
    // The colour's own alpha does not weight the fill; it is mixed into the destination like the
    // other channels.
    combineRow<0>(source.data(), row, [factor](WidePixels from, WidePixels to) { return mix(from, to, factor); });
}

void fillPixels(const PixelView& view, Pixel color, int opacity) {
    for (int y = 0; y < view.height; ++y) fillPixels(view.row(y), color, opacity);
}

void blendPixels(const PixelView& source, const PixelView& destination, Blend blend, int opacity) {
    for (int y = 0; y < destination.height; ++y) blendRow(source.row(y), destination.row(y), blend, opacity);
}

void stretchPixels(const PixelView& source, const PixelView& destination) {
    for (int y = 0; y < destination.height; ++y) {
        const int top = firstCovered(y, source.height, destination.height);
        // Shrinking 10 rows to 4 gives starts 0, 2, 5 and 7, so blocks of 2, 3, 2 and 3 rows.
        // Enlarging 2 to 5 gives 0, 0, 0, 1 and 1, where the next start may equal this one; `top +
        // 1` then keeps the block from being empty.
        const int bottom = std::max(firstCovered(y + 1, source.height, destination.height), top + 1);
        for (int x = 0; x < destination.width; ++x) {
            const int left = firstCovered(x, source.width, destination.width);
            const int right = std::max(firstCovered(x + 1, source.width, destination.width), left + 1);
            destination.row(y)[static_cast<std::size_t>(x)] =
                average(source.crop(Rect::fromEdges(left, top, right, bottom)));
        }
    }
}

}  // namespace velk
