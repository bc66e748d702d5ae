#pragma once

#include "core/simd/AlignedVector.h"
#include "dsp/fft/SmallTransform.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

struct PFFFT_Setup;

namespace velk {

/// Negative codes are errors and positive ones warnings.
enum class TransformStatus { Success = 0, UnsupportedSize = -1, OutOfMemory = -2 };

[[nodiscard]] const char* getStatusText(TransformStatus status);

/// The transform kit: the real FFT of N points, over PFFFT from 32 points on, and below that over SmallTransform,
/// which lays out and scales its spectra alike.
///
/// Spectra are in the CCS layout: N + 2 floats, the real and imaginary parts of bins 0 to N/2. Neither direction
/// scales, so there and back multiplies by N. All buffers must lie on 16-byte boundaries.
///
/// The native forms skip the sorting of the bins. Their spectra are N floats in groups of eight (of N where N is
/// smaller): the real parts of four bins (of N/2), then their imaginary parts, with the bins in the order that
/// getBinOrder() gives. The first group holds bin 0 first, with the real part of bin N/2 in place of its imaginary
/// part. Below 32 points that order is ascending.
class RealTransform {
public:
    static constexpr int kSmallestSize = 2;

    /// `size` is a power of two from kSmallestSize. After a failure both directions deliver zeros.
    [[nodiscard]] TransformStatus setSize(int size);
    void release();

    void forward(const float* frame, float* spectrum);
    /// Uses the spectrum up.
    void inverse(float* spectrum, float* frame);

    void forwardNative(const float* frame, float* spectrum);
    void inverseNative(const float* spectrum, float* frame);
    // The weighed forms work in N floats of `work`, so that engines can share what they work in, or in the kit's own
    // where it is null.

    /// forwardNative() of a frame whose four quarters lie apart, weighed on the way in as FFTBase weighs its frames.
    /// Answers false, and does nothing, where the size does not allow it (below 32 points, for one) or a pointer is
    /// not on a 16-byte boundary.
    bool forwardNativeWeighed(const std::array<const float*, 4>& quarters, const float* weights, float* spectrum,
                              float* work);
    /// inverseNative() that weighs the frame on the way out and lays its quarters apart: the first `addedQuarters`
    /// are added to what lies there, the others stored. It works in the N floats of `scratch` too. Answers false,
    /// and does nothing, as forwardNativeWeighed().
    bool inverseNativeWeighed(const float* spectrum, const std::array<float*, 4>& quarters, int addedQuarters,
                              const float* weights, float* work, float* scratch);
    /// The bin that each complex place of a native spectrum holds; N/2 of them. Empty after a failure.
    [[nodiscard]] const std::vector<int>& getBinOrder() const { return binOrder_; }

private:
    void findBinOrder();

    /// Only read while transforming, so all transforms of a size share one, which then stays in the cache.
    std::shared_ptr<PFFFT_Setup> setup_;
    std::optional<SmallTransform> small_;  ///< Instead of the setup, below the sizes that PFFFT does.
    AlignedVector<float> work_;
    std::vector<int> binOrder_;
    int size_ = 0;
    bool canWeigh_ = false;
};

}  // namespace velk
