#pragma once

#include "core/threads/TripleBuffer.h"
#include "dsp/filters/Biquad.h"
#include "dsp/filters/Filter.h"

namespace velk {

/// A biquad filter of the Audio EQ Cookbook. It is silent until a setter has computed its coefficients.
class FilterRBJ : public Filter {
public:
    using Filter::Filter;

    void setType(BiquadType type) { changeDesign(type_, type); }
    [[nodiscard]] BiquadType getType() const { return type_; }
    /// Has Q count as a bandwidth in octaves.
    void setBandwidthMode(bool on) { changeDesign(isQBandwidth_, on); }

    void computeCoefficients() override;
    /// Clears the coefficients too, until the next setter is called.
    void reset() override;
    /// Forgets the audio only.
    void clearState() { state_ = {}; }

    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;
    void process(std::span<const float> in, std::span<float> out) { state_.process(coefficients_.latest(), in, out); }

    /// [audio thread] For a loop that runs the biquad itself: the coefficients for a block, and the state to go on
    /// from, which it updates.
    [[nodiscard]] const BiquadCoefficients& getLatestCoefficients() { return coefficients_.latest(); }
    [[nodiscard]] Biquad& getState() { return state_; }

private:
    CopyableAtomic<BiquadType> type_ = BiquadType::LowPass;
    CopyableAtomic<bool> isQBandwidth_ = false;
    TripleBuffer<BiquadCoefficients> coefficients_;
    Biquad state_;
};

}  // namespace velk
