#pragma once

#include "core/simd/Loops.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <span>
#include <vector>

namespace velk {

/// Carries samples from one producer to one consumer, in order; neither ever waits or allocates. The producer may
/// push a short block at a time, so its copies are inline.
class SampleRing {
public:
    explicit SampleRing(std::size_t minimumCapacity) : samples_(std::bit_ceil(minimumCapacity)) {}

    [[nodiscard]] std::size_t getCapacity() const { return samples_.size(); }

    /// [producer] Appends as many samples as there is room for and answers how many.
    std::size_t push(std::span<const float> source) {
        const std::size_t position = written_.load(std::memory_order_relaxed);
        const std::size_t room = getCapacity() - (position - read_.load(std::memory_order_acquire));
        const std::size_t count = std::min(source.size(), room);
        if (count == 0) return 0;  // Full, as it stays while nobody reads.
        const auto [head, tail] = stretchAt(position, count);
        simd::copy(source.first(head.size()), head.data());
        simd::copy(source.subspan(head.size(), tail.size()), tail.data());
        written_.store(position + count, std::memory_order_release);
        return count;
    }

    /// [consumer] The number of samples waiting.
    [[nodiscard]] std::size_t getAvailable() const {
        return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed);
    }

    /// [consumer] Takes the oldest samples, as many as are there and fit, and answers how many.
    std::size_t pop(std::span<float> destination) {
        const std::size_t count = std::min(destination.size(), getAvailable());
        const auto [head, tail] = stretchAt(read_.load(std::memory_order_relaxed), count);
        std::ranges::copy(tail, std::ranges::copy(head, destination.begin()).out);
        return skip(count);
    }

    /// [consumer] Drops up to `count` of the oldest samples and answers how many.
    std::size_t skip(std::size_t count) {
        count = std::min(count, getAvailable());
        read_.fetch_add(count, std::memory_order_release);
        return count;
    }

private:
    /// A run of samples, in two pieces where it wraps around the end.
    struct Stretch {
        std::span<float> head;
        std::span<float> tail;
    };

    Stretch stretchAt(std::size_t position, std::size_t count) {
        const std::size_t start = position & (getCapacity() - 1);
        const std::size_t beforeEnd = std::min(count, getCapacity() - start);
        return {{samples_.data() + start, beforeEnd}, {samples_.data(), count - beforeEnd}};
    }

    std::vector<float> samples_;
    // Both only ever grow. The capacity is a power of two, so their overflow does no harm.
    std::atomic<std::size_t> written_ = 0;
    std::atomic<std::size_t> read_ = 0;
};

}  // namespace velk
