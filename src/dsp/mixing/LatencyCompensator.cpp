#include "dsp/mixing/LatencyCompensator.h"

#include "core/simd/Loops.h"
#include "dsp/Chunks.h"

#include <algorithm>

namespace velk {
namespace {

constexpr int kChunkSize = 1024;

}  // namespace

LatencyCompensator::LatencyCompensator(Module* owner) : Effect(owner) {
    update();
}

void LatencyCompensator::setDelay(int frames) {
    delay_ = std::max(frames, 1);
    update();
}

void LatencyCompensator::update() {
    const auto length = static_cast<std::size_t>(delay_ + kChunkSize);
    if (line_.size() == length) return;
    line_.assign(length, 0.0f);
    reset();
}

void LatencyCompensator::reset() {
    std::ranges::fill(line_, 0.0f);
    position_ = 0;
}

int LatencyCompensator::process(const IOChannel<float>& in, IOChannel<float>& out) {
    forEachChunk(in.samples(), matchOutput(in, out), kChunkSize, [this](auto source, auto destination) {
        store(source);
        load(destination);
        advance(source.size());
    });
    return out.getValidCount();
}

void LatencyCompensator::feed(const IOChannel<float>& in) {
    for (auto samples = in.samples(); !samples.empty();) {
        const std::size_t count = std::min(samples.size(), static_cast<std::size_t>(kChunkSize));
        store(samples.first(count));
        advance(count);
        samples = samples.subspan(count);
    }
}

void LatencyCompensator::advance(std::size_t frames) {
    position_ += frames;
    if (position_ >= line_.size()) position_ -= line_.size();
}

void LatencyCompensator::store(std::span<const float> samples) {
    const std::size_t beforeEnd = std::min(samples.size(), line_.size() - position_);
    simd::copy(samples.first(beforeEnd), line_.data() + position_);
    simd::copy(samples.subspan(beforeEnd), line_.data());
}

void LatencyCompensator::load(std::span<float> samples) const {
    const auto delay = static_cast<std::size_t>(delay_);
    const std::size_t start = position_ >= delay ? position_ - delay : position_ + line_.size() - delay;
    const std::size_t beforeEnd = std::min(samples.size(), line_.size() - start);
    simd::copy({line_.data() + start, beforeEnd}, samples.data());
    simd::copy({line_.data(), samples.size() - beforeEnd}, samples.data() + beforeEnd);
}

}  // namespace velk
