#pragma once

#include "core/bus/Radio.h"
#include "dsp/mixing/ValueSmoother.h"
#include "plugin/io/IOChannel.h"

#include <atomic>

namespace velk {

/// Fades linearly between two signals: a mix of 0 is the first, where it starts, and 1 the second.
/// Any thread may set and ask while the audio thread processes.
class Crossfader : public Radio {
public:
    explicit Crossfader(Module* owner = nullptr) : Radio(owner) {}

    /// The fade starts with the next block, from the mix reached.
    void setTarget(float mix);
    [[nodiscard]] float getTarget() const { return target_; }
    [[nodiscard]] bool isDone() const { return reached_ == target_; }
    /// [audio thread] True while the mix rests at 0, where process() only passes the first signal on. A caller may then
    /// leave process() out: a target set meanwhile is taken by the next block that it processes.
    [[nodiscard]] bool restsAtFirst() const { return reached_ == 0.0f && target_ == 0.0f; }

    /// Counted at the rate that the host has when a fade begins. Until this is called a fade takes 256 samples.
    void setFadeTime(float seconds);

    /// [audio thread] `b` holds at least as many samples as `a`, and `out` may be either. Answers the frames produced.
    virtual int process(const IOChannel<float>& a, const IOChannel<float>& b, IOChannel<float>& out);

private:
    static constexpr int kDefaultLength = 256;
    static constexpr float kNoFadeTime = -1.0f;

    void updateLength();

    std::atomic<float> target_ = 0.0f;
    std::atomic<float> reached_ = 0.0f;
    std::atomic<float> fadeTime_ = kNoFadeTime;
    std::atomic<int> length_ = kDefaultLength;
    ValueSmoother ramp_{kDefaultLength};  ///< [audio thread]
};

}  // namespace velk
