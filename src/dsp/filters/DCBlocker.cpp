#include "dsp/filters/DCBlocker.h"

#include "dsp/filters/Subnormal.h"

#include <utility>

namespace velk {

int DCBlocker::process(const IOChannel<float>& in, IOChannel<float>& out) {
    process(in.samples(), matchOutput(in, out));
    return out.getValidCount();
}

void DCBlocker::process(std::span<const float> in, std::span<float> out) {
    constexpr float kPole = 0.999f;
    float x1 = x1_;
    float y1 = y1_;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float x = in[i];
        out[i] = y1 = x - std::exchange(x1, x) + kPole * y1;
    }
    x1_ = x1;
    y1_ = flushSubnormal(y1);
}

}  // namespace velk
