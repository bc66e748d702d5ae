#pragma once

#include "core/threads/SampleRing.h"
#include "dsp/fft/FFT.h"

#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace velk {

/// Collects the audio of one signal or a few that pass through it, and on request answers their mean spectrum since
/// the last request.
///
/// The audio thread only copies into a ring for each signal; the transforms run on the thread that asks. While nobody
/// asks, the rings fill up and further audio is not collected; the next request finds that audio old, and drops it.
///
/// Signals are never joined: each has frames of its own, and the answer gives each bin the power mean of their
/// magnitudes, sqrt((|A|² + |B|²) / 2). So what two channels hold in antiphase shows as well as what they share, and a
/// channel heard alone shows 3 dB below both. A signal that brought no audio since the last request is left out.
class SpectrumAnalyzer : public Effect {
public:
    static constexpr int kSize = 4096;

    explicit SpectrumAnalyzer(Module* owner = nullptr, int signals = 1);
    ~SpectrumAnalyzer() override;

    [[nodiscard]] int getSize() const { return kSize; }
    [[nodiscard]] int getSignalCount() const { return static_cast<int>(signals_.size()); }

    /// [any thread but the audio thread] Makes `out` getSize() floats, two for each bin below half the sample rate.
    /// Of one signal they are the real and imaginary parts, averaged as complex values; of several, the power mean of
    /// those averages' magnitudes and 0. Each frame goes to one caller only; no frame gives zeros.
    virtual void getSpectrum(std::vector<float>& out);

    /// [any thread but the audio thread] Drops the frames summed so far.
    void reset() override;

    using Effect::process;
    /// Collects the first signal.
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;
    /// [audio thread] Collects a block of one signal; nothing of one that does not exist. Inline, since it runs for
    /// every block.
    void collect(int signal, std::span<const float> samples) {
        if (signal >= 0 && signal < std::ssize(rings_)) rings_[static_cast<std::size_t>(signal)]->push(samples);
    }

private:
    class Signal;

    void combineSignals(std::vector<float>& out);

    std::vector<std::unique_ptr<Signal>> signals_;
    std::vector<SampleRing*> rings_;  ///< Where each signal collects.
    std::mutex readerMutex_;          ///< Guards the signals' frames and all that follows.
    std::vector<float> mean_;         ///< Of one signal, while they are combined.
    std::vector<float> power_;        ///< For each bin, the sum over the signals.
};

}  // namespace velk
