#pragma once

#include "core/threads/TripleBuffer.h"
#include "eq/section/Response.h"

#include <atomic>
#include <span>

namespace ZVK {

/// Bends a response, bin by bin, by how far the signal rises above its own average.
///
/// Each bin has a dynamic gain g, from 0 when it is quiet to 1 when it stands out. A static factor C becomes
/// C^(1 - g): the curve relaxes towards flat. With inverted cuts a cut becomes C^g instead: it bites only then.
/// The gains lie in the engine's native order, as the spectra do.
class DynamicEQ {
public:
    explicit DynamicEQ(std::size_t bins);

    /// [between blocks] Puts every gain back to 1.
    void prepare();

    // [any thread] All from 0 to 1.
    void setAmount(float amount) { amount_ = amount; }
    void setThreshold(float threshold) { threshold_ = threshold; }
    void setRate(float rate);            ///< 0 follows at once; 1 takes hundreds of frames.
    void setSmoothing(float smoothing);  ///< How far a bin's gain spreads to the bins above it.
    void setInvertCuts(bool invert) { invertCuts_ = invert; }

    // [audio thread] Moves the gains on by one spectrum, in the pass of the averages: startFollowing(), then
    // Following::followAt() for each four bins from place 0 on, in the engine's native order, then finishFollowing().

    struct Following {
        void followAt(std::size_t place, velk::Float4 magnitudes, velk::Float4 averages) const {
            const velk::Float4 prominence = magnitudes / max(averages, kFaintestAverage);
            const velk::Float4 target = clamp(sensitivity * prominence - offset, 0.0f, 1.0f);
            const velk::Float4 gain = velk::Float4::load(gains + place);
            (gain + (target - gain) * step).store(gains + place);
        }

        float* gains;
        velk::Float4 sensitivity;
        velk::Float4 offset;
        velk::Float4 step;
    };
    [[nodiscard]] Following startFollowing() {
        return {gains_.data(), 0.5f * amount_, 2.0f * threshold_, stepPerFrame_.load()};
    }
    void finishFollowing(const BinOrder& order) { smoothUpwards(order); }
    /// [audio thread] Multiplies the spectrum by the bent response.
    void apply(std::span<float> spectrum, const Response& response) const;

    /// [editor thread] The gains of the last frame in ascending order; valid until the next call.
    [[nodiscard]] const Bins& getGains() { return shownGains_.latest(); }

private:
    /// Stands in for an average that has decayed to nothing.
    static constexpr float kFaintestAverage = 1e-20f;

    /// Also shows the gains.
    void smoothUpwards(const BinOrder& order);

    std::atomic<float> amount_ = 0.0f;
    std::atomic<float> threshold_ = 0.0f;
    std::atomic<float> stepPerFrame_;  ///< The share of the way to its target that a gain goes.
    std::atomic<float> ownShare_;      ///< What the second bin keeps of its own gain; the rest is the first's.
    std::atomic<bool> invertCuts_ = true;

    Bins gains_;
    velk::TripleBuffer<Bins> shownGains_;
};

}  // namespace ZVK
