#pragma once

#include "dsp/Effect.h"
#include "dsp/bands/BandSettings.h"

namespace velk {

enum class Character { Boost = 0, Cut = 1, Both = 2 };

/// The settings of one equalizer band. Any thread may read them while another sets them.
class EQBase : public Effect {
public:
    explicit EQBase(Module* owner) : Effect(owner) {}

    /// The decibels that a gain of 1 stands for.
    [[nodiscard]] virtual float getGainRange() const = 0;

    /// Ignored while the type is locked.
    virtual void setType(BandType type);
    [[nodiscard]] BandType getType() const { return type_; }
    void setTypeLocked(bool locked) { isTypeLocked_ = locked; }

    /// The frequency is held as a position in the range: 0 at its minimum, 1 at its maximum, linear and not limited.
    virtual void setFrequency(float position) { change(position_, position); }
    [[nodiscard]] float getFrequency() const { return position_; }
    virtual void setFrequencyHz(float hertz);
    [[nodiscard]] float getFrequencyHz() const;

    /// Keeps the position, and so moves the frequency. The minimum lies below the maximum.
    void setFrequencyRange(FrequencyRange range);
    [[nodiscard]] FrequencyRange getFrequencyRange() const { return {minimumFrequency_, maximumFrequency_}; }

    virtual void setQ(float q) { change(q_, q); }
    [[nodiscard]] float getQ() const { return q_; }

    virtual void setSlope(float slope) { change(slope_, slope); }
    [[nodiscard]] float getSlope() const { return slope_; }

    virtual void setCharacter(Character which, float value);
    /// Both answers the boost character.
    [[nodiscard]] virtual float getCharacter(Character which) const;

    /// In units of the gain range. Edge filters and rectangles take 0, whatever is passed.
    virtual void setGain(float gain);
    [[nodiscard]] float getGain() const { return gain_; }

    /// Only stored; nobody is told.
    virtual void setMix(float mix) { mix_ = mix; }
    [[nodiscard]] float getMix() const { return mix_; }

private:
    CopyableAtomic<float> minimumFrequency_ = 10.0f;
    CopyableAtomic<float> maximumFrequency_ = kDefaultSampleRate / 2.0f;
    CopyableAtomic<BandType> type_ = BandType::Bell;
    CopyableAtomic<bool> isTypeLocked_ = false;
    CopyableAtomic<float> position_ = 0.5f;
    CopyableAtomic<float> q_ = 0.5f;
    CopyableAtomic<float> slope_ = 12.0f;
    CopyableAtomic<float> boostCharacter_ = 0.0f;
    CopyableAtomic<float> cutCharacter_ = 0.0f;
    CopyableAtomic<float> gain_ = 0.0f;
    CopyableAtomic<float> mix_ = 1.0f;
};

}  // namespace velk
