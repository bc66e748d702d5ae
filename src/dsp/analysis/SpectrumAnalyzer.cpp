#include "dsp/analysis/SpectrumAnalyzer.h"

#include "core/simd/Loops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace velk {
namespace {

constexpr std::size_t kRingSize = 65536;
constexpr Framing kFraming{
    .overlap = 2, .window = WindowShape::Hann, .windowing = Windowing::BeforeForward, .analysisOnly = true};

}  // namespace

/// The ring, the frames and the sum of one signal.
class SpectrumAnalyzer::Signal : private FFTBase<float>::Transform {
public:
    explicit Signal(Module* owner) : collected_(kRingSize), engine_(owner, kSize, kFraming), sum_(kSize) {
        engine_.addTransform(this);
    }

    /// [audio thread] Collects the signal.
    [[nodiscard]] SampleRing& getRing() { return collected_; }

    /// Makes `mean` the mean of the frames since the last call. Answers how many there were, or 0 when no audio came:
    /// the engine's first frame is of the silence that stands for its latency.
    int takeMean(std::vector<float>& mean) {
        dropStaleSamples();
        const bool heard = transformCollectedSamples();
        mean = sum_;
        const int frames = frameCount_;
        if (frames > 1) simd::scale(mean, 1.0f / static_cast<float>(frames));
        clearSum();
        return heard ? frames : 0;
    }

    void clearSum() {
        std::ranges::fill(sum_, 0.0f);
        frameCount_ = 0;
    }

private:
    void dropStaleSamples() {
        const bool isFull = collected_.getAvailable() == collected_.getCapacity();
        // A ring that is full every time holds no old audio: the host renders faster than the reader asks.
        if (std::exchange(wasFull_, isFull) || !isFull) return;
        collected_.skip(collected_.getCapacity());
        engine_.reset();
    }

    /// Whether there was anything.
    bool transformCollectedSamples() {
        // Only what is there now: a host that renders offline could otherwise keep this loop going.
        const std::size_t available = collected_.getAvailable();
        std::array<float, kSize / 2> chunk{};
        for (std::size_t left = available; left > 0;) {
            const auto samples = std::span(chunk).first(std::min(left, chunk.size()));
            left -= collected_.pop(samples);
            engine_.feed(samples);
        }
        engine_.processFrames();
        return available > 0;
    }

    void processSpectrum(std::span<float> spectrum) override {
        simd::add(sum_, spectrum.data());
        ++frameCount_;
    }

    SampleRing collected_;
    FFT<float> engine_;
    std::vector<float> sum_;
    int frameCount_ = 0;
    bool wasFull_ = false;  ///< The ring, at the last request.
};

SpectrumAnalyzer::SpectrumAnalyzer(Module* owner, int signals) : Effect(owner) {
    for (int signal = 0; signal < std::max(signals, 1); ++signal) {
        signals_.push_back(std::make_unique<Signal>(owner));
        rings_.push_back(&signals_.back()->getRing());
    }
    if (signals_.size() > 1) {
        mean_.resize(kSize);
        power_.resize(kSize / 2);
    }
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

int SpectrumAnalyzer::process(const IOChannel<float>& in, IOChannel<float>& out) {
    collect(0, in.samples());
    out.copyFrom(in);
    return in.getValidCount();
}

void SpectrumAnalyzer::getSpectrum(std::vector<float>& out) {
    const std::scoped_lock lock(readerMutex_);
    if (signals_.size() == 1)
        std::ignore = signals_.front()->takeMean(out);
    else
        combineSignals(out);
}

void SpectrumAnalyzer::combineSignals(std::vector<float>& out) {
    std::ranges::fill(power_, 0.0f);
    int heard = 0;
    for (const auto& signal : signals_) {
        if (signal->takeMean(mean_) == 0) continue;
        ++heard;
        for (std::size_t bin = 0; bin < power_.size(); ++bin)
            power_[bin] += mean_[2 * bin] * mean_[2 * bin] + mean_[2 * bin + 1] * mean_[2 * bin + 1];
    }
    const float share = heard > 1 ? 1.0f / static_cast<float>(heard) : 1.0f;
    out.assign(kSize, 0.0f);
    for (std::size_t bin = 0; bin < power_.size(); ++bin) out[2 * bin] = std::sqrt(power_[bin] * share);
}

void SpectrumAnalyzer::reset() {
    const std::scoped_lock lock(readerMutex_);
    for (const auto& signal : signals_) signal->clearSum();
}

}  // namespace velk
