#pragma once

#include "dsp/Effect.h"

namespace velk {

/// The settings of a time-domain filter. A setter that changes one has the coefficients computed again.
class Filter : public Effect {
public:
    using Effect::Effect;

    /// The limits of the frequency and of Q.
    static constexpr float kLowestSetting = 0.01f;
    static constexpr float kHighestSetting = 0.99f;

    /// A fraction of the sample rate.
    void setFrequency(float frequency);
    [[nodiscard]] float getFrequency() const { return frequency_; }

    void setQ(float q);
    [[nodiscard]] float getQ() const { return q_; }

    /// A fortieth of the gain in decibels.
    void setGain(float gain) { changeDesign(gain_, gain); }
    [[nodiscard]] float getGain() const { return gain_; }

    /// A range for the filter's users; the filter itself does not apply it.
    void setMinimumFrequency(float frequency) { minimumFrequency_ = frequency; }
    void setMaximumFrequency(float frequency) { maximumFrequency_ = frequency; }
    [[nodiscard]] float getMinimumFrequency() const { return minimumFrequency_; }
    [[nodiscard]] float getMaximumFrequency() const { return maximumFrequency_; }

    virtual void computeCoefficients() {}

protected:
    template <class T> void changeDesign(CopyableAtomic<T>& setting, T value) {
        const bool differs = setting.exchange(value) != value;
        if (isDesignLost_.exchange(false) || differs) computeCoefficients();
    }

    /// Has the next setter compute the coefficients even if it repeats a value.
    void forgetDesign() { isDesignLost_ = true; }

private:
    CopyableAtomic<float> q_ = 0.5f;
    CopyableAtomic<float> gain_ = 0.0f;
    CopyableAtomic<float> frequency_ = kHighestSetting;
    CopyableAtomic<float> minimumFrequency_ = kLowestSetting;
    CopyableAtomic<float> maximumFrequency_ = kHighestSetting;
    CopyableAtomic<bool> isDesignLost_ = false;
};

}  // namespace velk
