/*
 * Joins the FFT engine to the transform kit: sizes both together, passes the kit's native bin
 * order up to the engine and logs what the kit reports.
 */
#include "dsp/fft/FFTIPP.h"

#include "core/Log.h"

#include <cmath>

namespace velk {
namespace {

void report(TransformStatus status) {
    const int code = static_cast<int>(status);
    if (code > 0) logLine(LogLevel::Verbose, "warning %d: %s", code, getStatusText(status));
    if (code < 0) logLine(LogLevel::Error, "error %d: %s", code, getStatusText(status));
}

}  // namespace

template <class T> FFTIPP<T>::FFTIPP(Module* owner, int size, const Framing& framing) : FFTBase<T>(owner, framing) {
    setSize(size);
}

template <class T> void FFTIPP<T>::setSize(int size) {
    FFTBase<T>::setSize(size);
    report(kit_.setSize(this->getSize()));
    // After a size that the kit rejects its order is empty, and the ascending one set by the base
    // class stays.
    if (this->getFraming().order == SpectrumOrder::Native && !kit_.getBinOrder().empty())
        this->setBinOrder(kit_.getBinOrder());
}

template <class T> void FFTIPP<T>::releaseBuffers() {
    FFTBase<T>::releaseBuffers();
    kit_.release();
}

// For N = 1024 each direction gives 1/32, and both together cancel the factor 1024 of an unscaled
// round trip.
template <class T> float FFTIPP<T>::getScale() const {
    return 1.0f / std::sqrt(static_cast<float>(this->getSize()));
}

template class FFTIPP<float>;

}  // namespace velk
