#pragma once

#include "core/simd/AlignedVector.h"
#include "core/simd/Complex4.h"

#include <span>

namespace ZVK {

/// One value for each bin below half the sample rate. The count is a multiple of four.
using Bins = velk::AlignedVector<float>;

/// What a section multiplies each bin of a spectrum by.
class Response {
public:
    /// Starts flat.
    explicit Response(std::size_t bins) : magnitude_(bins, 1.0f), real_(bins, 1.0f), imaginary_(bins, 0.0f) {}

    /// Linear factors, and radians that count `phaseAmount` times.
    void assign(const Bins& magnitude, const Bins& phase, float phaseAmount);

    /// Multiplies a spectrum of (real, imaginary) pairs.
    void apply(std::span<float> spectrum) const;

    // Four bins from `bin` on.
    [[nodiscard]] velk::Float4 magnitudeAt(std::size_t bin) const { return velk::Float4::load(&magnitude_[bin]); }
    [[nodiscard]] velk::Complex4 at(std::size_t bin) const {
        return {velk::Float4::load(&real_[bin]), velk::Float4::load(&imaginary_[bin])};
    }

private:
    Bins magnitude_;  ///< Never 0.
    Bins real_;
    Bins imaginary_;
};

}  // namespace ZVK
