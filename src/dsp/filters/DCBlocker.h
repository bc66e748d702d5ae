#pragma once

#include "dsp/filters/Filter.h"
#include "dsp/filters/Subnormal.h"

#include <utility>

namespace velk {

/// A fixed one-pole high-pass, 3 dB down at about 1/6300 of the sample rate.
class DCBlocker : public Filter {
public:
    /// The recursion alone, for a loop that folds it into a pass of its own: as a local copy it stays in registers.
    struct State {
        static constexpr float kPole = 0.999f;

        float x1 = 0.0f;
        float y1 = 0.0f;

        float step(float x) { return y1 = x - std::exchange(x1, x) + kPole * y1; }
    };

    using Filter::Filter;

    void reset() override { state_ = {}; }

    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;
    void process(std::span<const float> in, std::span<float> out);

    [[nodiscard]] State getState() const { return state_; }
    /// Carries on from the state after a block.
    void setState(State state) {
        state.y1 = flushSubnormal(state.y1);
        state_ = state;
    }

private:
    State state_;
};

}  // namespace velk
