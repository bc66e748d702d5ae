/*
 * Delays a signal through a circular line that is one chunk longer than the delay. That spare
 * chunk lets process() store new samples before it loads the old ones, and load() counts back from
 * the position as it was before advance().
 */
#include "dsp/mixing/LatencyCompensator.h"

#include "dsp/Chunks.h"

namespace velk {

LatencyCompensator::LatencyCompensator(Module* owner) : Effect(owner) {
    update();
}

void LatencyCompensator::setDelay(int frames) {
    delay_ = std::max(frames, 1);
    update();
}

void LatencyCompensator::update() {
    const auto length = static_cast<std::size_t>(delay_) + kChunkSize;
    // Setting the same delay again keeps the audio in the line.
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

void LatencyCompensator::load(std::span<float> samples) const {
    const auto delay = static_cast<std::size_t>(delay_);
    // The length is added first because the values are unsigned. With a delay of 100 in a line of
    // 164, position 50 gives 114, so 64 samples come as 50 up to the end and 14 from the front.
    const std::size_t start = position_ >= delay ? position_ - delay : position_ + line_.size() - delay;
    const std::size_t beforeEnd = std::min(samples.size(), line_.size() - start);
    simd::copy({line_.data() + start, beforeEnd}, samples.data());
    simd::copy({line_.data(), samples.size() - beforeEnd}, samples.data() + beforeEnd);
}

}  // namespace velk
