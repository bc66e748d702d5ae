#pragma once

#include "dsp/analysis/VUMeter.h"

#include <vector>

namespace velk {

/// A meter that accumulates the mean square over a sliding window, at first of 50 ms.
class VUMeterRMS : public VUMeter {
public:
    explicit VUMeterRMS(Module* owner = nullptr);

    /// Allocates, and starts again from silence.
    void setWindowTime(int milliseconds);

    /// Answers the mean square, not its root. `running` plays no part.
    float accumulate(float running, float sample) override;

private:
    std::vector<float> squares_;
    std::size_t oldest_ = 0;
    double sum_ = 0.0;
};

}  // namespace velk
