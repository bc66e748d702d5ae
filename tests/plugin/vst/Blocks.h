#pragma once

#include "host/Instance.h"
#include "products/gain/GainEngine.h"
#include "support/TestHost.h"

#include <numeric>

namespace velk::test {

/// Two channels in which no two samples are alike.
inline Audio makeRamps(int frames) {
    Audio ramps(2, std::vector<float>(frames));
    std::iota(ramps[0].begin(), ramps[0].end(), 1.0f);
    std::iota(ramps[1].begin(), ramps[1].end(), -1.0e6f);
    return ramps;
}

/// What the gain product makes of `input` after a start.
inline Audio delayAndScale(Audio input, float leftGain, float rightGain) {
    for (float& sample : input[0]) sample *= leftGain;
    for (float& sample : input[1]) sample *= rightGain;
    for (auto& channel : input) {
        channel.insert(channel.begin(), GainEngine::kLatency, 0.0f);
        channel.resize(channel.size() - GainEngine::kLatency);
    }
    return input;
}

/// One call of the host, whatever the length. What the plug-in does not write stays at `kUntouched`.
inline constexpr float kUntouched = 0.125f;
inline Audio processBlock(host::Instance& instance, Audio input) {
    Audio output(2, std::vector(input[0].size(), kUntouched));
    float* inputs[] = {input[0].data(), input[1].data()};
    float* outputs[] = {output[0].data(), output[1].data()};
    instance.process(inputs, outputs, static_cast<int>(input[0].size()));
    return output;
}

}  // namespace velk::test
