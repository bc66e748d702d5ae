#pragma once

#include <array>
#include <cstddef>

namespace velk {

/// The real DFT of 2 to 16 points, sizes that PFFFT does not do, summed as the transform is defined. At these sizes
/// that costs no more than a fast algorithm would. Spectra and scaling are those of RealTransform: neither direction
/// scales, so there and back multiplies by N.
///
/// Its native order is ascending, in groups of eight floats (of N where N is smaller): the real parts of four bins
/// (of N/2), then their imaginary parts, with the real part of bin N/2 in place of the imaginary part of bin 0.
class SmallTransform {
public:
    static constexpr int kLargestSize = 16;

    /// `size` is a power of two from 2 to kLargestSize.
    explicit SmallTransform(int size);

    /// To the CCS layout: N + 2 floats, the real and imaginary parts of bins 0 to N/2.
    void forward(const float* frame, float* spectrum) const;
    /// From the CCS layout. The imaginary parts of bins 0 and N/2 are not read.
    void inverse(const float* spectrum, float* frame) const;
    /// N floats in the native order.
    void forwardNative(const float* frame, float* spectrum) const;
    void inverseNative(const float* spectrum, float* frame) const;

private:
    /// The real and imaginary parts of bins 0 to N/2, in double precision.
    struct Bins {
        std::array<double, kLargestSize / 2 + 1> real{};
        std::array<double, kLargestSize / 2 + 1> imaginary{};
    };
    /// Where bin k's parts lie in a native spectrum, for k below N/2.
    struct Place {
        std::size_t real;
        std::size_t imaginary;
    };

    [[nodiscard]] Bins analyze(const float* frame) const;
    void synthesize(const Bins& bins, float* frame) const;
    [[nodiscard]] Place findNativePlace(std::size_t bin) const;

    std::size_t size_;
    std::size_t half_;  ///< N/2, the last bin.
    /// cos and sin of 2 pi m / N for m = 0 .. N - 1.
    std::array<double, kLargestSize> cosines_{};
    std::array<double, kLargestSize> sines_{};
};

}  // namespace velk
