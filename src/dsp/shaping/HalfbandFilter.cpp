#include "dsp/shaping/HalfbandFilter.h"

#include "dsp/shaping/HalfbandDesign.h"

#include <algorithm>
#include <utility>

// Samples travel as pairs: the value in the chain of the even coefficients, then that in the chain of the odd ones.
namespace velk {
namespace {

/// How many pairs the back halves lag behind the front halves. Were they to take the front's output of the step
/// before, each step would have to wait for all four stages of that one.
constexpr std::size_t kLag = 16;

}  // namespace

HalfbandFilter::HalfbandFilter(double transition) {
    std::array<float, kCoefficientCount> values{};
    designHalfband(transition, values);
    for (std::size_t stage = 0; stage < kStages; ++stage) {
        coefficients_[stage] = Float4::load(&values[stage * Float4::kSize]);
    }
}

void HalfbandFilter::reset() {
    state_ = {};
    delayed_ = {};
}

void HalfbandFilter::upsample(std::span<const float> in, std::span<float> out) {
    float previous = delayed_[0];
    for (std::size_t i = 0; i < in.size(); ++i) out[2 * i] = out[2 * i + 1] = std::exchange(previous, in[i]);
    delayed_[0] = previous;
    filterPairs(out);
}

void HalfbandFilter::downsample(std::span<float> in, std::span<float> out) {
    auto [earlier, later] = delayed_;
    for (std::size_t i = 0; i < in.size(); i += 2) {
        // The earlier sample of each pair belongs to the odd chain.
        const float even = std::exchange(later, in[i + 1]);
        in[i + 1] = std::exchange(earlier, in[i]);
        in[i] = even;
    }
    delayed_ = {earlier, later};
    filterPairs(in);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (in[2 * i] + in[2 * i + 1]);
}

void HalfbandFilter::filterPairs(std::span<float> pairs) {
    for (Float4& value : state_) value = flushTiny(value);

    const std::size_t count = pairs.size() / 2;
    const std::size_t lag = std::min(kLag, count);
    std::array<float, 2 * kLag> idle{};  // Occupies the lanes that have nothing to do; their state is put back.

    const State atStart = state_;
    run(pairs.data(), idle.data(), lag);
    takeHalves(state_, atStart);

    run(pairs.data() + 2 * lag, pairs.data(), count - lag);

    const State atFrontEnd = state_;
    run(idle.data(), pairs.last(2 * lag).data(), lag);
    takeHalves(atFrontEnd, state_);
}

void HalfbandFilter::run(float* front, float* back, std::size_t pairCount) {
    const auto coefficients = coefficients_;  // As locals they stay in registers.
    State state = state_;
    for (std::size_t i = 0; i < 2 * pairCount; i += 2) {
        Float4 x = Float4::loadPairs(front + i, back + i);
#pragma GCC unroll 4
        for (std::size_t stage = 0; stage < kStages; ++stage) {
            const Float4 y = (x - state[stage + 1]) * coefficients[stage] + state[stage];
            state[stage] = std::exchange(x, y);
        }
        state.back() = x;
        x.storePairs(front + i, back + i);
    }
    state_ = state;
}

void HalfbandFilter::takeHalves(const State& front, const State& back) {
    for (std::size_t i = 0; i < state_.size(); ++i) state_[i] = joinPairs(front[i], back[i]);
}

}  // namespace velk
