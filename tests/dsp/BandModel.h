/*
 * Computes a band's level and phase point by point from plain formulas, as a reference for the
 * responses under test. shape() picks the curve for the band's type, doublings() lays the points
 * out in octaves from the band's frequency and scales the curve by the gain, and phases() works
 * from the steps between neighbouring levels. Nothing is kept between calls.
 */
#pragma once

#include "dsp/bands/BandResponse.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The band responses once more, one point at a time in double precision and without any of the short cuts.
namespace velk::test::model {

// `k` is held to 0.25..4 and mapped to a blend `t` of 0..1. At k = 4, t is 1 and curve 1 becomes 1
// / (1 + 32 y²).
inline double bell(int curve, double y, double k) {
    const double t = (std::clamp(k, 0.25, 4.0) - 0.25) / 3.75;
    const auto peak = [y](double falloff) { return 1 / (1 + falloff * y * y); };
    switch (curve) {
    case 1: return std::lerp(peak(4), peak(32), t);
    case 2: return std::lerp(peak(8), peak(64), t);
    case 3: return std::lerp(peak(12), peak(88), t);
    case 4: return std::lerp(peak(6), peak(48), t);
    case 5: return peak(40 * (0.1 + 0.9 * t) * std::pow(16, y * y));
    case 6: return peak(80 * (0.1 + 0.9 * t) * std::pow(12, y * y));
    case 7: return std::lerp(0.9 * peak(4), 1.2 * peak(8), t);
    default: return std::exp(-4 * y * y);
    }
}

/// `side` is 1 for the low shelf and -1 for the high one.
inline double shelf(int side, int curve, double y, double k) {
    // Curve 0 returns ahead of the clamp below, so it takes `k` as it comes.
    if (curve == 0) return 1 / (1 + std::exp(2 * side * (y - side))) - 0.05 * k * bell(0, 0.25 * (y - side), 1);
    constexpr double kHeights[] = {0, 0.2, 0.25, 0.3, 0.3, 0.2, 0.25, 0};
    constexpr double kScales[] = {0, 0.15, 0.125, 0.1, 0.2, 0.25, 0.2, 0};
    k = std::clamp(k, 0.0, 1.0);
    const double width = curve == 5 || curve == 6 ? 10 - 5 * k : 12 - 4 * k;
    return 1 / (1 + std::exp(12 * side * (y - side) / width)) +
           kHeights[curve] * k * bell(curve, kScales[curve] * y, 4);
}

inline double lowCut(double slope, double y) {
    const auto fall = [c = slope * 6 / 17](double x) { return x < 0 ? c * x * (1 - std::exp2(c * x / 24)) : 0; };
    // Newton's method, with the slope taken over 1e-5, finds the offset where the fall is half a
    // doubling. Adding it to `y` puts the 3 dB point at y = 0. The slope must be above 0, or the
    // division has nothing to divide by.
    double offset = -1;
    for (int i = 0; i < 8; ++i) offset -= (fall(offset) + 0.5) * 1e-5 / (fall(offset + 1e-5) - fall(offset));
    return fall(offset + y);
}

inline double shape(const BandSettings& band, double y, double width, double exponent) {
    const int curve = static_cast<int>(band.curve);
    switch (band.type) {
    case BandType::LowCut: return lowCut(band.slope, y);
    case BandType::HighCut: return lowCut(band.slope, -y);
    case BandType::Rectangle: return std::abs(y) <= 1 ? 1 : 0;
    case BandType::LowShelf: return shelf(1, curve, y, width);
    case BandType::HighShelf: return shelf(-1, curve, y, width);
    // The bell less 1 is 0 at the centre and -1 far from it, so a positive gain lowers what lies
    // outside the band.
    case BandType::BandPass: return bell(curve, y, 10 * exponent + 0.01) - 1;
    default: return bell(curve, y, width);
    }
}

inline double peakOf(const std::vector<double>& values) {
    return std::max(-std::ranges::min(values), std::ranges::max(values));
}

/// log2 of the magnitude response.
inline std::vector<double> doublings(const BandSettings& band, const ResponseGrid& grid, int n, double widening = 1) {
    const double width = band.q * std::pow(4, (std::abs(2 * band.gain) - 1) * band.character) / widening;
    const bool isCut = band.type == BandType::LowCut || band.type == BandType::HighCut;
    // A gain of 1 stands for 48 dB or 8 doublings. The cuts already return doublings and are not
    // scaled.
    const double exponent = isCut ? 1 : band.gain * 8;
    const double low = grid.range.minimum, high = grid.range.maximum;

    std::vector<double> x(n), v(n);
    for (int i = 0; i < n; ++i) {
        const double hertz = grid.axis == ResponseAxis::Bins ? i * high / n : low * std::pow(high / low, i / (n - 1.0));
        x[i] = std::log2(hertz / band.frequency) * (band.type == BandType::Bell ? width / 0.8 : 1);
    }
    // Bin 0 lies at 0 Hz, where log2 has no finite value, so the first position is extrapolated
    // from the next two. Needs n of 3 or more.
    x[0] = 2 * x[1] - x[2];
    x[n - 1] = x[n - 2];

    const bool isAveraged = band.type == BandType::Bell && grid.form == ResponseForm::Processing;
    const auto at = [&](double y) { return shape(band, y, width, exponent) * exponent; };
    for (int i = 0; i < n; ++i) {
        v[i] = at(x[i]);
        // The lowest points stay unaveraged: at n = 2047 those are 0 to 43, because 45² is below
        // 2048. Point 0 is among them, so x[i - 1] stays inside the vector.
        if (!isAveraged || std::lrint(std::log2(i + 2) / std::log2(n + 1)) == 0) continue;
        v[i] = (at((x[i - 1] + x[i]) / 2) + v[i] + at((x[i] + x[std::min(i + 1, n - 1)]) / 2)) / 3;
    }
    const double norm = isAveraged ? std::abs(exponent) / peakOf(v) : 1;
    for (double& value : v) value *= norm;
    return v;
}

inline std::vector<double> phases(const BandSettings& band, const ResponseGrid& grid, int n) {
    const auto level = doublings(band, grid, n, 2);
    std::vector<double> phase(n);
    for (int i = 1; i < n; ++i) phase[i] = i * (level[i] - level[i - 1]);
    // The largest phase becomes one radian per 18 dB of gain: 12 dB gives 0.667.
    const double scale = std::abs(band.gain * 48) / (18 * peakOf(phase));
    for (double& value : phase) value *= scale;
    return phase;
}

}  // namespace velk::test::model
