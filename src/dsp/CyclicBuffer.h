#pragma once

#include "core/Allocator.h"
#include "core/simd/AlignedVector.h"
#include "core/simd/Loops.h"

#include <algorithm>
#include <array>
#include <span>

namespace velk {

/// A first-in, first-out ring of samples for one thread, with the operations of a short-time transform.
/// No call may pass more samples than the capacity. Only `float` is instantiated. What a block calls is inline, since
/// for short blocks the calls would cost as much as the copies.
template <class T> class CyclicBuffer : public Allocator {
public:
    static constexpr int kDefaultCapacity = 65536;

    /// A run of samples in order of time: one piece, and a second where the run wraps around the end of the storage.
    using Pieces = std::array<std::span<T>, 2>;

    explicit CyclicBuffer(int capacity = kDefaultCapacity) { setCapacity(capacity); }

    [[nodiscard]] int getCapacity() const { return static_cast<int>(storage_.size()); }
    /// Another capacity allocates, and empties the buffer.
    void setCapacity(int capacity);
    [[nodiscard]] int getCount() const { return count_; }
    void clear() { start_ = count_ = 0; }

    /// Appends samples, zeros for a null source. When the buffer is full they replace the oldest. Answers `count`.
    int write(const T* source, int count) {
        for (const std::span<T> piece : append(count)) {
            if (source) {
                simd::copy({source, piece.size()}, piece.data());
                source += piece.size();
            } else {
                simd::fill(piece, T{});
            }
        }
        return count;
    }
    int writeZeros(int count) { return write(nullptr, count); }
    /// Appends `count` samples for the caller to set where they lie, as write() would place them.
    Pieces append(int count) {
        if (const int excess = count_ + count - getCapacity(); excess > 0) skip(excess);
        const int end = count_;
        count_ += count;
        return piecesAt(end, count);
    }

    /// Lays a frame so that it ends with the newest sample: it is added where it meets stored samples, and what
    /// reaches back further is stored in front of them. Answers `count`.
    int overlapAdd(const T* frame, int count);

    // These take up to `count` of the oldest samples and answer how many there were.

    int read(T* destination, int count) { return skip(peek(destination, count)); }
    /// Copies without removing.
    int peek(T* destination, int count) {
        for (const std::span<T> piece : oldest(count)) {
            simd::copy(piece, destination);
            destination += piece.size();
        }
        return std::min(count, count_);
    }
    /// Removes, and leaves `fillValue` in the storage.
    int consume(int count, const T& fillValue);
    int skip(int count) {
        count = std::min(count, count_);
        start_ = wrap(start_ + count);
        count_ -= count;
        return count;
    }

    /// Stored samples, to be worked on where they lie; at most as many as there are.
    [[nodiscard]] Pieces oldest(int count) { return piecesAt(0, std::min(count, count_)); }
    [[nodiscard]] Pieces newest(int count) {
        count = std::min(count, count_);
        return piecesAt(count_ - count, count);
    }

private:
    /// `offset` counts from the oldest sample.
    Pieces piecesAt(int offset, int count) {
        const int first = wrap(start_ + offset);
        const int beforeEnd = std::min(count, getCapacity() - first);
        const std::span<T> all(storage_);
        return {all.subspan(first, beforeEnd), all.first(count - beforeEnd)};
    }
    [[nodiscard]] int wrap(int position) const {
        return position < getCapacity() ? position : position - getCapacity();
    }

    AlignedVector<T> storage_;
    int start_ = 0;
    int count_ = 0;
};

extern template class CyclicBuffer<float>;

}  // namespace velk
