#include "dsp/fft/RealTransform.h"

#include "dsp/fft/PffftBridge.h"

#include <algorithm>
#include <bit>

namespace velk {

const char* getStatusText(TransformStatus status) {
    switch (status) {
    case TransformStatus::Success: return "no error";
    case TransformStatus::UnsupportedSize: return "the transform size is not a power of two of at least 32";
    case TransformStatus::OutOfMemory: return "not enough memory for the transform";
    }
    return "unknown status";
}

TransformStatus RealTransform::setSize(int size) {
    release();
    size_ = std::max(size, 0);
    if (size < kSmallestSize || !std::has_single_bit(static_cast<unsigned>(size))) {
        return TransformStatus::UnsupportedSize;
    }
    work_.resize(static_cast<std::size_t>(size));
    setup_.reset(velkPffftCreate(size));
    return setup_ ? TransformStatus::Success : TransformStatus::OutOfMemory;
}

void RealTransform::release() {
    setup_.reset();
    work_ = AlignedVector<float>();
}

// The first and the last bin are real, and PFFFT keeps the last in the place of the first one's imaginary part.

void RealTransform::forward(const float* frame, float* spectrum) {
    if (!setup_) {
        std::fill_n(spectrum, size_ + 2, 0.0f);
        return;
    }
    velkPffftForward(setup_.get(), frame, spectrum, work_.data());
    spectrum[size_] = spectrum[1];
    spectrum[1] = spectrum[size_ + 1] = 0.0f;
}

void RealTransform::inverse(float* spectrum, float* frame) {
    if (!setup_) {
        std::fill_n(frame, size_, 0.0f);
        return;
    }
    spectrum[1] = spectrum[size_];
    velkPffftInverse(setup_.get(), spectrum, frame, work_.data());
}

void RealTransform::SetupDeleter::operator()(PFFFT_Setup* setup) const {
    velkPffftDestroy(setup);
}

}  // namespace velk
