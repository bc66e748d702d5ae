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

    /// [audio thread] Moves the gains on by one spectrum in native order, which holds 0 for the imaginary part of
    /// bin 0, against averages in the same order.
    void follow(std::span<const float> spectrum, const Bins& averages, const BinOrder& order);
    /// [audio thread] Multiplies the spectrum by the bent response.
    void apply(std::span<float> spectrum, const Response& response) const;

    /// [editor thread] The gains of the last frame in ascending order; valid until the next call.
    [[nodiscard]] const Bins& getGains() { return shownGains_.latest(); }

private:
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
