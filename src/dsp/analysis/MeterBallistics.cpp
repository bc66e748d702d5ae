/*
 * Moves a level exponentially: it falls by a fixed number of halvings per second, and rises by
 * halving its distance to the input. A mode is therefore just two rates, and follow() applies the
 * fall first and rises from there.
 */
#include "dsp/analysis/MeterBallistics.h"

#include "core/simd/Math.h"

#include <algorithm>
#include <numbers>

namespace velk {
namespace {

// log2(10), about 3.32. One halving less leaves a fifth, one more a twentieth.
constexpr auto kHalvingsToTenth = static_cast<float>(std::numbers::ln10 / std::numbers::ln2);
constexpr float kHalvingsToFifth = kHalvingsToTenth - 1;
constexpr float kHalvingsToTwentieth = kHalvingsToTenth + 1;

float getRiseRate(MeterMode mode) {
    switch (mode) {
    case MeterMode::SlowPeak: return kHalvingsToFifth / 0.005f;
    case MeterMode::ProgramPeak:
    case MeterMode::ProgramPeakAlt: return kHalvingsToFifth / 0.01f;
    case MeterMode::Volume: return kHalvingsToTenth / 0.3f;
    default: return kHalvingsToTwentieth / 0.005f;
    }
}

float getFallRate(MeterMode mode) {
    switch (mode) {
    // 20 dB at about 6 dB per halving are 3.33 halvings, which over 1.5 s makes 2.22 per second.
    case MeterMode::SlowPeak: return 20.0f / 6 / 1.5f;
    case MeterMode::ProgramPeak:
    case MeterMode::ProgramPeakAlt: return 24.0f / 6 / 2.8f;
    default: return kHalvingsToTenth / 0.3f;
    }
}

float decay(float value, float halvings) {
    return flushSubnormal(value * exp2(Float4(-halvings)))[0];
}

}  // namespace

MeterBallistics::MeterBallistics(MeterMode mode) : riseRate_(getRiseRate(mode)), fallRate_(getFallRate(mode)) {}

float MeterBallistics::fall(float level, float seconds) const {
    return decay(level, fallRate_ * seconds);
}

float MeterBallistics::follow(float level, float input, float seconds) const {
    const float fallen = fall(level, seconds);
    const float target = std::min(input, kCeiling);
    // In FastPeak mode a rise from 0 towards 1 has a twentieth of the distance left after 5 ms, so
    // the level is then 0.95.
    return target > fallen ? target - decay(target - fallen, riseRate_ * seconds) : fallen;
}

}  // namespace velk
