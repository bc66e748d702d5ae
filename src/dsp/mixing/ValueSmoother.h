#pragma once

#include "core/simd/Float4.h"

namespace velk {

/// A ramp as one block sees it. Each value depends only on its distance from the ramp's end, so the samples are the
/// same however the stream is cut into blocks.
struct Ramp {
    float end = 0.0f;
    float slope = 0.0f;      ///< Per sample.
    float remaining = 0.0f;  ///< Samples from the start of the block to the end of the ramp.

    [[nodiscard]] bool isConstant() const { return slope == 0.0f; }
    /// The values at four sample indices of the block.
    [[nodiscard]] Float4 at(Float4 index) const { return end - slope * max(remaining - index, 0.0f); }
};

/// Moves a value to its target in a straight line over a fixed number of samples. For one thread.
class ValueSmoother {
public:
    explicit ValueSmoother(int length) : length_(length) {}

    [[nodiscard]] float getCurrent() const { return current_; }
    void setCurrent(float value);

    [[nodiscard]] float getTarget() const { return target_; }
    /// Starts a new ramp from the current value.
    void setTarget(float target);
    void setTarget(float target, int length);
    /// The same, but only for a target that differs: for following a value that another thread sets.
    void follow(float target) {
        if (target != target_) setTarget(target);
    }
    /// Arrives at once.
    void jumpTo(float value);

    void setLength(int samples);
    [[nodiscard]] bool isDone() const { return position_ >= length_; }

    void setAlternate(float value) { alternate_ = value; }
    /// On: puts the target aside and heads for the alternate one. Off: heads back.
    void toggleAlternate(bool on);

    /// Moves on by a block, and answers the ramp through it.
    Ramp advance(int samples) { return isDone() ? Ramp{.end = current_} : advanceRamp(samples); }
    /// Moves on by a block, and answers the even increment per sample that leads from its first value to the next
    /// block's. A ramp that ends inside the block is thus stretched to the end of the block.
    float step(int samples);

private:
    Ramp advanceRamp(int samples);
    void aim();
    [[nodiscard]] int getRemaining() const { return length_ - position_; }

    float current_ = 0.0f;
    float target_ = 0.0f;
    float slope_ = 0.0f;
    float alternate_ = 0.0f;
    float savedTarget_ = 0.0f;
    int length_;
    int position_ = 0;
};

}  // namespace velk
