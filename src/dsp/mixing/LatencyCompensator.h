#pragma once

#include "dsp/CyclicBuffer.h"
#include "dsp/Effect.h"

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

private:
    int delay_ = 1;
    CyclicBuffer<float> line_{0};
};

}  // namespace velk
