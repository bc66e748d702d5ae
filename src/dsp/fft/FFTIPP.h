#pragma once

#include "dsp/fft/FFTBase.h"
#include "dsp/fft/RealTransform.h"

namespace velk {

/// The FFT engine on the transform kit, scaled by 1 / sqrt(N) in each direction.
/// A size that the kit cannot do is logged, and gives silence.
template <class T> class FFTIPP : public FFTBase<T> {
public:
    FFTIPP(Module* owner, int size, const Framing& framing = {});

    void setSize(int size) final;
    void releaseBuffers() final;
    [[nodiscard]] float getScale() const final;

    /// On a 16-byte boundary.
    [[nodiscard]] void* allocate(std::size_t bytes) const final { return Allocator::operator new(bytes); }
    void deallocate(void* storage) const final { Allocator::operator delete(storage); }

    /// This engine leaves all filtering to its listeners.
    void setResponse() override {}

private:
    void forwardUnscaled(const T* frame, T* spectrum) final {
        isNative() ? kit_.forwardNative(frame, spectrum) : kit_.forward(frame, spectrum);
    }
    void inverseUnscaled(T* spectrum, T* frame) final {
        isNative() ? kit_.inverseNative(spectrum, frame) : kit_.inverse(spectrum, frame);
    }
    bool forwardWeighed(const std::array<const T*, 4>& quarters, const T* weights, T* spectrum, T* work) final {
        return isNative() && kit_.forwardNativeWeighed(quarters, weights, spectrum, work);
    }
    bool inverseWeighed(const T* spectrum, const std::array<T*, 4>& quarters, int addedQuarters, const T* weights,
                        T* work, T* scratch) final {
        return isNative() && kit_.inverseNativeWeighed(spectrum, quarters, addedQuarters, weights, work, scratch);
    }
    [[nodiscard]] bool isNative() const { return this->getFraming().order == SpectrumOrder::Native; }

    RealTransform kit_;
};

extern template class FFTIPP<float>;

}  // namespace velk
