#pragma once

#include "dsp/Effect.h"
#include "dsp/analysis/MeterBallistics.h"

namespace velk {

/// Turns the levels of blocks into a displayed level with ballistics and a held peak, both linear amplitudes.
///
/// One thread measures and any other reads. Time is the wall clock's, so the level keeps falling when no audio comes.
class VUMeter : public Effect {
public:
    static constexpr float kFullScale = 1.0f;

    explicit VUMeter(Module* owner = nullptr);

    /// Starts again from silence.
    void setMode(MeterMode mode);
    void setPeakHoldTime(float seconds) { holdTime_ = seconds; }
    void reset() override;

    /// Takes the level of one block.
    void measure(float input);
    /// The same, at a time of System::getTime() that the caller already has.
    void measure(float input, double now);

    /// [any thread] The level as it has fallen by now.
    [[nodiscard]] float getLevel() const;
    [[nodiscard]] float getLevel(double now) const;
    [[nodiscard]] float getPeak() const { return peak_; }
    /// [any one thread] The level, but at least full scale if a block has reached that since the last call. The
    /// ballistics alone would hide a short overload, and would only ever approach the level of a clipped signal.
    [[nodiscard]] float takeLevel();

    using Effect::process;
    /// Measures the block's largest magnitude, and passes it on unchanged.
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;

    /// For callers that build a level sample by sample: folds one into the running value, to be passed to measure().
    virtual float accumulate(float running, float sample) = 0;

private:
    [[nodiscard]] float getSecondsSinceUpdate(double now) const;

    CopyableAtomic<MeterMode> mode_ = MeterMode::FastPeak;
    CopyableAtomic<float> level_ = 0.0f;
    CopyableAtomic<float> peak_ = 0.0f;
    CopyableAtomic<bool> overloaded_ = false;
    CopyableAtomic<float> holdTime_ = 1.0f;
    CopyableAtomic<float> holdLeft_ = 0.0f;
    CopyableAtomic<double> lastUpdate_;
};

}  // namespace velk
