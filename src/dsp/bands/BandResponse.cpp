#include "dsp/bands/BandResponse.h"

#include "core/simd/Loops.h"
#include "dsp/bands/BandShapes.h"

#include <algorithm>
#include <array>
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

// Octaves are counted from a high bin: a float is finest near 0, and there the bins lie closest together.
constexpr float kReferenceBin = 1024.0f;
constexpr std::size_t kTabulatedBins = 2048;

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

Float4 toOctave(Float4 bin) {
    return log2(bin * (1 / kReferenceBin));
}

const std::array<float, kTabulatedBins>& getBinOctaves() {
    static const auto table = [] {
        std::array<float, kTabulatedBins> octaves{};
        simd::transformIndexed(octaves, toOctave);
        return octaves;
    }();
    return table;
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
        const float shift = std::log2(kReferenceBin * high / count / center);
        const auto place = [=](Float4 octave) { return (octave + shift) * scale; };
        if (x.size() <= kTabulatedBins) {
            simd::transform(x, place, getBinOctaves().data());
        } else {
            simd::transformIndexed(x, [=](Float4 bin) { return place(toOctave(bin)); });
        }
    }
    // Bin 0 has no logarithm, so the first point continues the line of the next two.
    x.front() = 2 * x[1] - x[2];
    x.back() = x[x.size() - 2];
}

template <class Shape> void sample(const Shape& shape, std::span<float> x) {
    simd::transform(x, shape, x.data());
}

void samplePoints(const BandSettings& band, float width, std::span<float> x) {
    const auto sampleWithBell = [&](float sharpness, auto formula) {
        const auto run = [&](auto bell) { sample([=](Float4 y) { return formula(bell, y); }, x); };
        std::visit(run, makeBell(band.curve, sharpness));
    };
    switch (band.type) {
    case BandType::LowCut:
    case BandType::HighCut: sample(LowCutShape(band.slope), x); break;
    case BandType::LowShelf:
    case BandType::HighShelf: sampleWithBell(kGreatestSharpness, LowShelfShape(band.curve, width)); break;
    case BandType::Rectangle: sample([](Float4 y) { return keepWhere(abs(y) <= 1.0f, 1.0f); }, x); break;
    case BandType::BandPass:
        sampleWithBell(10 * getDoublings(band) + 0.01f, [](auto bell, Float4 y) { return bell(y) - 1.0f; });
        break;
    default: sampleWithBell(width, [](auto bell, Float4 y) { return bell(y); }); break;
    }
}

/// From about the square root of n on, a point is the mean of the shape at its centre and at the two edges of its bin.
template <class Bell> void sampleAveraged(Bell bell, std::span<float> x) {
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
    return highest > kNegligibleBell ? 1 / highest : 0.0f;
}

/// Fills `out` with the band's shape, and answers the doublings that a value of 1 in it stands for. When that is 0
/// the band is flat and `out` means nothing.
float sampleShape(const BandSettings& band, float width, const ResponseGrid& grid, std::span<float> out) {
    const float doublings = getDoublings(band);
    const bool isUsable = out.size() >= kFewestPoints && grid.range.minimum <= grid.range.maximum;
    if (!isUsable || std::abs(doublings) < kFlatDoublings) return 0.0f;

    fillPositions(grid, band.frequency, getPositionScale(band.type, width), out);
    if (band.type != BandType::Bell || grid.form != ResponseForm::Processing) {
        samplePoints(band, width, out);
        return doublings;
    }
    std::visit([out](auto bell) { sampleAveraged(bell, out); }, makeBell(band.curve, width));
    return std::abs(doublings) > kNormalizedDoublings ? doublings * findNormalization(out) : doublings;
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
