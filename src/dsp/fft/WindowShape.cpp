/*
 * Fills tables with symmetric windows and supplies the factors that make up for their weight. Both
 * switches have to agree on each shape; those without a case of their own get a weight and a norm
 * of 1.
 */
#include "dsp/fft/WindowShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velk {
namespace {

/// `position` runs from 0 at the first point to 1 at the last.
double windowAt(WindowShape shape, double position) {
    const auto cosine = [position] { return std::cos(2 * std::numbers::pi * position); };
    switch (shape) {
    case WindowShape::Triangular: return 1 - std::abs(2 * position - 1);
    case WindowShape::Hamming: return 0.53836 - 0.46164 * cosine();
    case WindowShape::Blackman:
    case WindowShape::Hann: return 0.5 * (1 - cosine());
    case WindowShape::Cosine:
    case WindowShape::RootHann: return std::sqrt(0.5 * (1 - cosine()));
    default: return 1;
    }
}

}  // namespace

void fillWindow(WindowShape shape, std::span<float> table) {
    // At least 1, so that a single point does not divide by zero.
    const double period = std::max(static_cast<double>(table.size()) - 1, 1.0);
    // Rounded up to take in the middle of an odd length: for 5 points, 0 to 2 are computed and
    // Hann gives 0, 0.5, 1, 0.5, 0.
    for (std::size_t i = 0; i < (table.size() + 1) / 2; ++i) {
        table[i] = table[table.size() - 1 - i] = static_cast<float>(windowAt(shape, static_cast<double>(i) / period));
    }
}

float getWindowNorm(WindowShape shape) {
    switch (shape) {
    case WindowShape::Triangular: return 3.0f;
    case WindowShape::Hamming: return std::exp2(4.0f / 3);
    case WindowShape::Blackman:
    // The mean of a squared Hann window is 0.25 * (1 + 0.5) = 3/8.
    case WindowShape::Hann: return 8.0f / 3;
    case WindowShape::Cosine:
    case WindowShape::RootHann: return 2.0f;
    default: return 1.0f;
    }
}

}  // namespace velk
