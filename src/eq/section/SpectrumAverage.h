#pragma once

#include "core/threads/TripleBuffer.h"
#include "eq/section/Response.h"

#include <atomic>
#include <span>

namespace ZVK {

/// The average magnitude of each bin. It adapts quickly at first and ever more slowly, until it is a long-term mean.
/// It keeps the bins in the engine's native order, and shows them to other threads in ascending order.
class SpectrumAverage {
public:
    explicit SpectrumAverage(std::size_t bins)
        : averages_(bins, kInitialAverage), snapshots_(averages_), sortedSnapshot_(bins) {}

    /// [between blocks] Forgets the averages reached.
    void prepare();

    // [audio thread] Takes in one spectrum, so that its pass can do more: start(), then addAt() for each four bins
    // from place 0 on, in the engine's native order, then finish().

    struct Pass {
        /// Answers the new averages.
        velk::Float4 addAt(std::size_t place, velk::Float4 magnitudes) const {
            const velk::Float4 average = velk::Float4::load(averages + place);
            const velk::Float4 next = average + (magnitudes - average) * weight;
            next.store(averages + place);
            return next;
        }

        float* averages;
        velk::Float4 weight;  ///< That of the spectrum.
    };
    [[nodiscard]] Pass start();
    void finish();
    /// [audio thread] In native order.
    [[nodiscard]] const Bins& get() const { return averages_; }

    /// [any thread] Adapts quickly again, from the averages reached.
    void restart() { restartWanted_ = true; }
    /// [one other thread at a time] The averages of a few frames ago, in ascending order; valid until the next call.
    [[nodiscard]] const Bins& getSnapshot(const BinOrder& order);

private:
    static constexpr float kInitialAverage = 0.001f;
    static constexpr float kInitialWeight = 0.01f;

    Bins averages_;
    float weight_ = kInitialWeight;  ///< Of the next frame.
    unsigned frameCount_ = 0;
    std::atomic<bool> restartWanted_ = false;
    velk::TripleBuffer<Bins> snapshots_;  ///< In native order, which the audio thread copies fastest.
    Bins sortedSnapshot_;                 ///< The reader's.
};

}  // namespace ZVK
