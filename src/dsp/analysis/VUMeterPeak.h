#pragma once

#include "dsp/analysis/VUMeter.h"

#include <algorithm>
#include <cmath>

namespace velk {

/// A meter that accumulates the largest magnitude.
class VUMeterPeak : public VUMeter {
public:
    using VUMeter::VUMeter;

    float accumulate(float running, float sample) override {
        constexpr float kAboveSubnormal = 1e-18f;
        return std::max(running, std::abs(sample)) + kAboveSubnormal;
    }
};

}  // namespace velk
