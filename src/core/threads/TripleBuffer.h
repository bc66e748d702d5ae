#pragma once

#include <array>
#include <atomic>

namespace velk {

/// Hands the newest value from one writer to one reader; neither ever waits.
///
/// Of three slots the writer owns one and the reader one; the third lies between them and is traded by an atomic
/// exchange. Several writers may share a buffer if they take turns under a lock of their own, and so may readers.
template <class T> class TripleBuffer {
public:
    TripleBuffer() = default;
    explicit TripleBuffer(const T& initial) : slots_{initial, initial, initial} {}

    /// [writer] Free to fill until publish(). It holds an older value, not the one last published.
    T& draft() { return slots_[draft_]; }

    /// [writer]
    void publish() { draft_ = between_.exchange(draft_ | kFresh, std::memory_order_acq_rel) & kIndex; }

    /// [writer]
    void publish(const T& value) {
        draft() = value;
        publish();
    }

    /// [reader] Whether latest() would answer a value that it has not answered before.
    [[nodiscard]] bool hasNews() const { return (between_.load(std::memory_order_relaxed) & kFresh) != 0; }

    /// [reader] Valid until the next call.
    const T& latest() {
        if (hasNews()) current_ = between_.exchange(current_, std::memory_order_acq_rel) & kIndex;
        return slots_[current_];
    }

private:
    static constexpr unsigned kIndex = 3;
    static constexpr unsigned kFresh = 4;

    std::array<T, 3> slots_{};
    unsigned draft_ = 0;
    std::atomic<unsigned> between_ = 1;
    unsigned current_ = 2;
};

}  // namespace velk
