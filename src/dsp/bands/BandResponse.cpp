#include "dsp/bands/BandResponse.h"

#include "core/simd/Loops.h"
#include "dsp/bands/BandShapes.h"

#include <algorithm>
#include <cmath>

// The caller's buffer is the only storage: it holds in turn the positions, the shape and the response.
namespace velk {
namespace {

constexpr std::size_t kFewestPoints = 3;
constexpr float kLowestFrequency = 1e-3f;      // Hz; keeps the logarithms finite.
constexpr float kBellOctavesAtUnitQ = 0.8f;    // The distance that is one unit of a bell's position.
constexpr float kFlatDoublings = 1e-6f;        // A band with less gain is flat.
constexpr float kNormalizedDoublings = 1e-3f;  // A bell with less gain is not worth normalising.
constexpr float kDecibelsPerRadian = 18.0f;
constexpr float kNegligibleSlope = 1e-12f;

bool isEdgeFilter(BandType type) {
    return type == BandType::LowCut || type == BandType::HighCut;
}

/// log2 of the factor that a shape value of 1 stands for.
float getDoublings(const BandSettings& band) {
    return isEdgeFilter(band.type) ? 1.0f : band.gain * band.gainRange / kDecibelsPerDoubling;
}

/// Units of position per octave. The high shapes are the low ones mirrored.
float getPositionScale(BandType type, float width) {
    if (type == BandType::Bell) return width / kBellOctavesAtUnitQ;
    return type == BandType::HighCut || type == BandType::HighShelf ? -1.0f : 1.0f;
}

void fillPositions(const ResponseGrid& grid, float frequency, float scale, std::span<float> x) {
    const auto count = static_cast<float>(x.size());
    const float center = std::max(frequency, kLowestFrequency);
    const float low = std::max(grid.range.minimum, kLowestFrequency);
    const float high = std::max(grid.range.maximum, kLowestFrequency);
    if (grid.axis == ResponseAxis::Logarithmic) {
        const float first = std::log2(low / center);
        const float step = std::log2(high / low) / (count - 1);
        simd::transformIndexed(x, [=](Float4 i) { return (first + i * step) * scale; });
    } else {
        const float step = high / count / center;
        simd::transformIndexed(x, [=](Float4 i) { return log2(i * step) * scale; });
    }
    // Bin 0 has no logarithm, so the first point continues the line of the next two.
    x.front() = 2 * x[1] - x[2];
    x.back() = x[x.size() - 2];
}

template <class Shape> void sample(const Shape& shape, std::span<float> x) {
    simd::transform(x, shape, x.data());
}

/// From about the square root of n on, a point is the mean of the shape at its centre and at the two edges of its bin.
void sampleAveraged(const BellShape& bell, std::span<float> x) {
    const auto first = static_cast<std::size_t>(std::sqrt(static_cast<double>(x.size() + 1))) - 1;
    const auto averaged = x.subspan(first, x.size() - 1 - first);

    // The upper edge of one bin is the lower edge of the next.
    const auto average = [bell, below = bell((x[first - 1] + x[first]) / 2)](Float4 center, Float4 next) mutable {
        const Float4 upper = bell((center + next) * 0.5f);
        const Float4 lower = predecessors(below, upper);
        below = upper;
        return (lower + bell(center) + upper) * (1.0f / 3);
    };
    simd::transform(averaged, average, averaged.data(), averaged.data() + 1);
    sample(bell, x.first(first));
    sample(bell, x.last(1));  // It shares its position with the point before, so its bin has no width.
}

/// Answers the factor that brings the highest point to 1; 0 for a bell that misses every bin.
float findNormalization(std::span<const float> shape) {
    const float highest = simd::peak(shape);
    return highest > BellShape::kNegligible ? 1 / highest : 0.0f;
}

/// Fills `out` with the band's shape, and answers the doublings that a value of 1 in it stands for. When that is 0
/// the band is flat and `out` means nothing.
float sampleShape(const BandSettings& band, float width, const ResponseGrid& grid, std::span<float> out) {
    const float doublings = getDoublings(band);
    const bool isUsable = out.size() >= kFewestPoints && grid.range.minimum <= grid.range.maximum;
    if (!isUsable || std::abs(doublings) < kFlatDoublings) return 0.0f;

    fillPositions(grid, band.frequency, getPositionScale(band.type, width), out);
    if (band.type == BandType::Bell && grid.form == ResponseForm::Processing) {
        sampleAveraged(BellShape(band.curve, width), out);
        return std::abs(doublings) > kNormalizedDoublings ? doublings * findNormalization(out) : doublings;
    }
    switch (band.type) {
    case BandType::LowCut:
    case BandType::HighCut: sample(LowCutShape(band.slope), out); break;
    case BandType::LowShelf:
    case BandType::HighShelf: sample(LowShelfShape(band.curve, width), out); break;
    case BandType::Rectangle: sample([](Float4 y) { return keepWhere(abs(y) <= 1.0f, 1.0f); }, out); break;
    case BandType::BandPass:
        sample([bell = BellShape(band.curve, 10 * doublings + 0.01f)](Float4 y) { return bell(y) - 1.0f; }, out);
        break;
    default: sample(BellShape(band.curve, width), out); break;
    }
    return doublings;
}

}  // namespace

float getEffectiveWidth(const BandSettings& band) {
    return band.q * std::exp2(2 * (std::abs(2 * band.gain) - 1) * band.character);
}

void computeMagnitudeResponse(const BandSettings& band, const ResponseGrid& grid, std::span<float> out) {
    const float doublings = sampleShape(band, getEffectiveWidth(band), grid, out);
    if (doublings == 0.0f) {
        std::ranges::fill(out, 1.0f);
        return;
    }
    simd::transform(
        out, [doublings](Float4 shape) { return exp2(doublings * shape); }, out.data());
}

void computePhaseResponse(const BandSettings& band, const ResponseGrid& grid, std::span<float> out) {
    const float peakPhase = std::abs(band.gain * band.gainRange) / kDecibelsPerRadian;
    const float doublings = peakPhase > 0.0f ? sampleShape(band, getEffectiveWidth(band) / 2, grid, out) : 0.0f;
    if (doublings == 0.0f) {
        std::ranges::fill(out, 0.0f);
        return;
    }
    // The step from bin to bin times the bin's number is the slope against the logarithm of the frequency.
    const auto differentiate = [doublings, previous = Float4(0.0f)](Float4 i, Float4 shape) mutable {
        const Float4 step = shape - predecessors(previous, shape);
        previous = shape;
        return i * step * doublings;
    };
    simd::transformIndexed(out, differentiate, out.data());
    const float steepest = simd::peak(out);
    simd::scale(out, steepest > kNegligibleSlope ? peakPhase / steepest : 0.0f);
}

}  // namespace velk
