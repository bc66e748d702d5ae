#pragma once

#include "core/FourCC.h"

#include <algorithm>

namespace velk {

/// A level that rises quickly while the pointer is over a control and sinks slowly after it has left.
class HoverFade {
public:
    static constexpr FourCC kTimer = fourCC("Cfoc");
    static constexpr int kPeriodMs = 25;

    [[nodiscard]] float getLevel() const { return level_; }

    /// Starts a fade from the present level.
    void turn(bool rising) {
        rising_ = rising;
        start_ = level_;
    }

    /// Moves to where the fade stands that many seconds after turn(). False once it has arrived.
    bool advanceTo(double seconds) {
        const double travel = rising_ ? seconds / kRiseSeconds : -seconds / kFallSeconds;
        level_ = std::clamp(start_ + static_cast<float>(travel), 0.0f, 1.0f);
        return rising_ ? level_ < 1.0f : level_ > 0.0f;
    }

private:
    static constexpr double kRiseSeconds = 0.25;
    static constexpr double kFallSeconds = 1.0;

    float level_ = 0.0f;
    float start_ = 0.0f;
    bool rising_ = false;
};

}  // namespace velk
