#pragma once

#include "dsp/fft/FFTIPP.h"

namespace velk {

/// The FFT engine that products create: `FFT<float>(owner, size, framing)`.
template <class T> class FFT : public FFTIPP<T> {
public:
    using FFTIPP<T>::FFTIPP;
};

}  // namespace velk
