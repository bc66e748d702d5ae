#pragma once

#include "core/threads/SampleRing.h"
#include "dsp/fft/FFT.h"

#include <mutex>
#include <vector>

namespace velk {

/// Collects the audio that passes through it, and on request answers its mean spectrum since the last request.
///
/// The audio thread only copies into a ring; the transforms run on the thread that asks. While nobody asks, the ring
/// fills up and further audio is not collected; the next request finds that audio old, and drops it.
class SpectrumAnalyzer : public Effect, private FFTBase<float>::Transform {
public:
    static constexpr int kSize = 4096;

    explicit SpectrumAnalyzer(Module* owner = nullptr);

    [[nodiscard]] int getSize() const { return engine_.getSize(); }

    /// [any thread but the audio thread] Makes `out` getSize() floats: the real and imaginary parts of the bins below
    /// half the sample rate, averaged as complex values. Each frame goes to one caller only; no frame gives zeros.
    virtual void getSpectrum(std::vector<float>& out);

    /// [any thread but the audio thread] Drops the frames summed so far.
    void reset() override;

    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;

private:
    void processSpectrum(std::span<float> spectrum) override;
    void dropStaleSamples();
    void transformCollectedSamples();
    void clearSum();

    SampleRing collected_;
    std::mutex readerMutex_;  ///< Guards all that follows.
    FFT<float> engine_;
    std::vector<float> sum_;
    int frameCount_ = 0;
    bool wasFull_ = false;  ///< The ring, at the last request.
};

}  // namespace velk
