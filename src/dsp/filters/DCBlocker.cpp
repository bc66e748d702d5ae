/*
 * Runs the high-pass over a block on a local copy of the state, then stores it through setState(),
 * which flushes a decayed output.
 */
#include "dsp/filters/DCBlocker.h"

namespace velk {

int DCBlocker::process(const IOChannel<float>& in, IOChannel<float>& out) {
    process(in.samples(), matchOutput(in, out));
    return out.getValidCount();
}

void DCBlocker::process(std::span<const float> in, std::span<float> out) {
    State state = state_;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = state.step(in[i]);
    setState(state);
}

}  // namespace velk
