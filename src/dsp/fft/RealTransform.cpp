/*
 * Runs real FFTs of power-of-two sizes, small ones through SmallTransform and larger ones through
 * a PFFFT setup shared by transforms of the same size. setSize() picks one of the two; the plain
 * transforms then try the small one first, the setup next, and write zeros when there is neither.
 * The weighed variants need a suitable setup and aligned buffers, and answer false otherwise.
 */
#include "dsp/fft/RealTransform.h"

#include "dsp/fft/PffftBridge.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <mutex>
#include <numeric>

namespace velk {
namespace {

// The map holds weak pointers, so a setup goes with its last user, and the expired entry is filled
// again on the next request. The lock spans the creation, so two threads asking for one size do
// not both build it.
std::shared_ptr<PFFFT_Setup> shareSetup(int size) {
    static std::mutex mutex;
    static std::map<int, std::weak_ptr<PFFFT_Setup>> setups;
    const std::scoped_lock lock(mutex);
    std::weak_ptr<PFFFT_Setup>& kept = setups[size];
    if (auto setup = kept.lock()) return setup;
    PFFFT_Setup* created = velkPffftCreate(size);
    if (!created) return nullptr;
    std::shared_ptr<PFFFT_Setup> setup(created, velkPffftDestroy);
    kept = setup;
    return setup;
}

}  // namespace

const char* getStatusText(TransformStatus status) {
    switch (status) {
    case TransformStatus::Success: return "no error";
    case TransformStatus::UnsupportedSize: return "the transform size is not a power of two of at least 2";
    case TransformStatus::OutOfMemory: return "not enough memory for the transform";
    }
    return "unknown status";
}

TransformStatus RealTransform::setSize(int size) {
    // Releasing first means that a failed size leaves no earlier transform in use. size_ is set
    // before the check, so the zeros written after a failure have the length of the new size.
    release();
    size_ = std::max(size, 0);
    if (size < kSmallestSize || !std::has_single_bit(static_cast<unsigned>(size))) {
        return TransformStatus::UnsupportedSize;
    }
    work_.resize(static_cast<std::size_t>(size));
    if (size <= SmallTransform::kLargestSize) {
        small_.emplace(size);
        binOrder_.resize(work_.size() / 2);
        std::iota(binOrder_.begin(), binOrder_.end(), 0);
        return TransformStatus::Success;
    }
    setup_ = shareSetup(size);
    if (!setup_) return TransformStatus::OutOfMemory;
    findBinOrder();
    canWeigh_ = velkPffftCanWeighQuarters(setup_.get()) != 0;
    return TransformStatus::Success;
}

// Keeps size_, which the transforms still need to write silence of the right length. Assigning a
// new vector gives the memory back, where clear() would keep the capacity.
void RealTransform::release() {
    setup_.reset();
    small_.reset();
    work_ = AlignedVector<float>();
    binOrder_.clear();
    canWeigh_ = false;
}

void RealTransform::findBinOrder() {
    // Each float of an ordered spectrum holds its own index, exactly, and shows where the sorting takes it.
    AlignedVector<float> ordered(static_cast<std::size_t>(size_)), native(ordered.size());
    std::iota(ordered.begin(), ordered.end(), 0.0f);
    velkPffftToNative(setup_.get(), ordered.data(), native.data());
    binOrder_.resize(ordered.size() / 2);
    for (std::size_t place = 0; place < binOrder_.size(); ++place) {
        const std::size_t group = place / 4, lane = place % 4;
        // The real part of bin k has index 2k in the ordered spectrum, so halving the value found
        // gives the bin. Place 5 is lane 1 of group 1 and reads native[9]; a 12 there means bin 6.
        binOrder_[place] = static_cast<int>(native[8 * group + lane]) / 2;
    }
}

// The first and the last bin are real, and PFFFT keeps the last in the place of the first one's imaginary part.

void RealTransform::forward(const float* frame, float* spectrum) {
    if (small_) return small_->forward(frame, spectrum);
    if (!setup_) {
        std::fill_n(spectrum, size_ + 2, 0.0f);
        return;
    }
    velkPffftForward(setup_.get(), frame, spectrum, work_.data());
    // Bin N/2 must be copied out before index 1 is cleared: for N = 1024 it moves from index 1 to
    // index 1024.
    spectrum[size_] = spectrum[1];
    spectrum[1] = spectrum[size_ + 1] = 0.0f;
}

void RealTransform::inverse(float* spectrum, float* frame) {
    if (small_) return small_->inverse(spectrum, frame);
    if (!setup_) {
        std::fill_n(frame, size_, 0.0f);
        return;
    }
    // Packs bin N/2 back where PFFFT expects it, which changes the caller's spectrum.
    spectrum[1] = spectrum[size_];
    velkPffftInverse(setup_.get(), spectrum, frame, work_.data());
}

void RealTransform::forwardNative(const float* frame, float* spectrum) {
    if (small_) return small_->forwardNative(frame, spectrum);
    if (!setup_) {
        std::fill_n(spectrum, size_, 0.0f);
        return;
    }
    velkPffftForwardNative(setup_.get(), frame, spectrum, work_.data());
}

void RealTransform::inverseNative(const float* spectrum, float* frame) {
    if (small_) return small_->inverseNative(spectrum, frame);
    if (!setup_) {
        std::fill_n(frame, size_, 0.0f);
        return;
    }
    velkPffftInverseNative(setup_.get(), spectrum, frame, work_.data());
}

namespace {

// The weighed passes load and store with aligned SSE instructions, which fault on other addresses.
bool isAligned(const float* pointer) {
    return std::bit_cast<std::uintptr_t>(pointer) % 16 == 0;
}

}  // namespace

bool RealTransform::forwardNativeWeighed(const std::array<const float*, 4>& quarters, const float* weights,
                                         float* spectrum, float* work) {
    if (!work) work = work_.data();
    // canWeigh_ is set only once a setup exists, so it also rules out small and failed sizes.
    // Nothing has been written when this answers false, so the caller can still take the plain
    // path.
    if (!canWeigh_ || !std::ranges::all_of(quarters, isAligned) || !isAligned(weights) || !isAligned(work))
        return false;
    velkPffftForwardNativeWeighed(setup_.get(), quarters.data(), weights, spectrum, work);
    return true;
}

bool RealTransform::inverseNativeWeighed(const float* spectrum, const std::array<float*, 4>& quarters,
                                         int addedQuarters, const float* weights, float* work, float* scratch) {
    if (!work) work = work_.data();
    const bool isUsable = canWeigh_ && std::ranges::all_of(quarters, isAligned) && isAligned(weights) &&
                          isAligned(work) && isAligned(scratch);
    if (!isUsable) return false;
    // The passes alternate between work and scratch, so these must be separate buffers. With
    // addedQuarters = 3, the first three quarters are added to what is there and the fourth is
    // overwritten.
    velkPffftInverseNativeAdded(setup_.get(), spectrum, quarters.data(), addedQuarters, weights, work, scratch);
    return true;
}

}  // namespace velk
