#pragma once

#include "core/simd/Loops.h"
#include "dsp/Effect.h"

#include <algorithm>

#include <span>
#include <vector>

namespace velk {

/// Delays a dry path so that it stays in time with a wet one. It takes blocks of any length, and reports no latency
/// of its own.
class LatencyCompensator : public Effect {
public:
    explicit LatencyCompensator(Module* owner = nullptr);

    /// [between blocks] At least one frame. A new delay allocates, and starts with that much silence.
    void setDelay(int frames);
    [[nodiscard]] int getDelay() const { return delay_; }

    void update() final;
    /// Replaces the delayed audio by silence.
    void reset() final;

    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;
    /// Takes a block, as process() does, but gives out nothing: for a block whose delayed audio nobody hears. It runs
    /// for nearly every block of every channel, so it is inline.
    void feed(const IOChannel<float>& in) {
        for (auto samples = in.samples(); !samples.empty();) {
            const std::size_t count = std::min(samples.size(), kChunkSize);
            store(samples.first(count));
            advance(count);
            samples = samples.subspan(count);
        }
    }

private:
    static constexpr std::size_t kChunkSize = 1024;

    /// Writes at the current position, wrapping around the end of the line. At most one chunk.
    void store(std::span<const float> samples) {
        const std::size_t beforeEnd = std::min(samples.size(), line_.size() - position_);
        simd::copy(samples.first(beforeEnd), line_.data() + position_);
        simd::copy(samples.subspan(beforeEnd), line_.data());
    }
    void advance(std::size_t frames) {
        position_ += frames;
        if (position_ >= line_.size()) position_ -= line_.size();
    }
    /// Reads what was stored `delay_` samples before the current position.
    void load(std::span<float> samples) const;

    int delay_ = 1;
    /// The delay and room for one chunk, so that a chunk is stored before its delayed samples are read.
    std::vector<float> line_;
    std::size_t position_ = 0;  ///< [audio thread] Where the next sample goes.
};

}  // namespace velk
