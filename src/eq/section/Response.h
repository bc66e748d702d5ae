#pragma once

#include "core/simd/AlignedVector.h"
#include "core/simd/Complex4.h"

#include <span>
#include <vector>

namespace ZVK {

/// One value for each bin below half the sample rate. The count is a multiple of four.
using Bins = velk::AlignedVector<float>;

/// Where the bins lie in a spectrum of the FFT engine's native order (see velk::FFTBase::Transform), and back.
struct BinOrder {
    explicit BinOrder(const std::vector<int>& binAt);

    std::vector<int> binAt;    ///< The bin of each complex place.
    std::vector<int> placeOf;  ///< The place of each bin.
};

/// What a section multiplies each bin of a spectrum by. It lies in the engine's native order, so that a frame can
/// apply it without sorting the bins.
class Response {
public:
    /// Starts flat.
    explicit Response(std::size_t bins)
        : magnitude_(bins, 1.0f), logMagnitude_(bins, 0.0f), real_(bins, 1.0f), imaginary_(bins, 0.0f) {}

    /// Whether no factor turns the phase, so that multiplying by the magnitudes does the same.
    [[nodiscard]] bool isReal() const { return isReal_; }

    /// Linear factors, and radians that count `phaseAmount` times, both in ascending order.
    void assign(const Bins& magnitude, const Bins& phase, float phaseAmount, const BinOrder& order);

    /// The factors for a pass over a spectrum. Stores of SIMD values may alias anything, so a pass that reached
    /// them through the vectors would fetch their addresses anew for every four bins.
    struct Pass {
        // Four places from `place` on.
        [[nodiscard]] velk::Float4 magnitudeAt(std::size_t place) const {
            return velk::Float4::load(magnitude + place);
        }
        [[nodiscard]] velk::Float4 logMagnitudeAt(std::size_t place) const {
            return velk::Float4::load(logMagnitude + place);
        }
        [[nodiscard]] velk::Complex4 at(std::size_t place) const {
            return {velk::Float4::load(real + place), velk::Float4::load(imaginary + place)};
        }

        const float* magnitude;
        const float* logMagnitude;
        const float* real;
        const float* imaginary;
    };
    [[nodiscard]] Pass startPass() const {
        return {magnitude_.data(), logMagnitude_.data(), real_.data(), imaginary_.data()};
    }

private:
    Bins magnitude_;     ///< Never 0.
    Bins logMagnitude_;  ///< Its base-2 logarithm, which bending it by the dynamic gains needs.
    Bins real_;
    Bins imaginary_;
    bool isReal_ = true;
};

}  // namespace ZVK
