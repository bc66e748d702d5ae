#pragma once

namespace velk {

enum class MeterMode {
    SlowPeak = 0,        ///< Falls by 20 dB in 1.5 s.
    ProgramPeak = 1,     ///< Rises half as fast, and falls by 24 dB in 2.8 s.
    ProgramPeakAlt = 2,  ///< The same.
    Volume = 3,          ///< Rises and falls by 20 dB in 0.3 s.
    FastPeak = 4,        ///< Rises at once, and falls by 20 dB in 0.3 s.
};

/// How a meter's needle moves with time.
class MeterBallistics {
public:
    /// The highest level shown, +6 dB.
    static constexpr float kCeiling = 2.0f;

    explicit MeterBallistics(MeterMode mode);

    /// The level after `seconds` without input.
    [[nodiscard]] float fall(float level, float seconds) const;
    /// The level after `seconds`, at the end of which `input` was measured.
    [[nodiscard]] float follow(float level, float input, float seconds) const;

private:
    // In halvings per second: of the distance to a higher input, and of the level.
    float riseRate_;
    float fallRate_;
};

}  // namespace velk
