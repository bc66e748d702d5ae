#include "dsp/analysis/SpectrumAnalyzer.h"

#include "core/simd/Loops.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velk {
namespace {

constexpr std::size_t kRingSize = 65536;
constexpr Framing kFraming{
    .overlap = 2, .window = WindowShape::Hann, .windowing = Windowing::BeforeForward, .analysisOnly = true};

}  // namespace

SpectrumAnalyzer::SpectrumAnalyzer(Module* owner)
    : Effect(owner), collected_(kRingSize), engine_(owner, kSize, kFraming), sum_(kSize) {
    engine_.addTransform(this);
}

int SpectrumAnalyzer::process(const IOChannel<float>& in, IOChannel<float>& out) {
    collected_.push(in.samples());
    out.copyFrom(in);
    return in.getValidCount();
}

void SpectrumAnalyzer::getSpectrum(std::vector<float>& out) {
    const std::scoped_lock lock(readerMutex_);
    dropStaleSamples();
    transformCollectedSamples();
    out = sum_;
    if (frameCount_ > 1) simd::scale(out, 1.0f / static_cast<float>(frameCount_));
    clearSum();
}

void SpectrumAnalyzer::reset() {
    const std::scoped_lock lock(readerMutex_);
    clearSum();
}

void SpectrumAnalyzer::dropStaleSamples() {
    const bool isFull = collected_.getAvailable() == collected_.getCapacity();
    // A ring that is full every time holds no old audio: the host renders faster than the reader asks.
    if (std::exchange(wasFull_, isFull) || !isFull) return;
    collected_.skip(collected_.getCapacity());
    engine_.reset();
}

void SpectrumAnalyzer::transformCollectedSamples() {
    // Only what is there now: a host that renders offline could otherwise keep this loop going.
    std::array<float, kSize / 2> chunk{};
    for (std::size_t left = collected_.getAvailable(); left > 0;) {
        const auto samples = std::span(chunk).first(std::min(left, chunk.size()));
        left -= collected_.pop(samples);
        engine_.feed(samples);
    }
    engine_.processFrames();
}

void SpectrumAnalyzer::processSpectrum(std::span<float> spectrum) {
    simd::add(sum_, spectrum.data());
    ++frameCount_;
}

void SpectrumAnalyzer::clearSum() {
    std::ranges::fill(sum_, 0.0f);
    frameCount_ = 0;
}

}  // namespace velk
