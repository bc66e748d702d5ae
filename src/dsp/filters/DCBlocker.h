#pragma once

#include "dsp/filters/Filter.h"

namespace velk {

/// A fixed one-pole high-pass, 3 dB down at about 1/6300 of the sample rate.
class DCBlocker : public Filter {
public:
    using Filter::Filter;

    void reset() override { x1_ = y1_ = 0.0f; }

    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;
    void process(std::span<const float> in, std::span<float> out);

private:
    float x1_ = 0.0f;
    float y1_ = 0.0f;
};

}  // namespace velk
