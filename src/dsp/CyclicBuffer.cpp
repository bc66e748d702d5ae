#include "dsp/CyclicBuffer.h"

#include "core/simd/Loops.h"

#include <algorithm>

namespace velk {
namespace {

template <class T> void fill(const std::array<std::span<T>, 2>& pieces, const T& value) {
    for (const auto piece : pieces) std::ranges::fill(piece, value);
}

template <class T> void copyInto(const std::array<std::span<T>, 2>& pieces, const T* source) {
    for (const auto piece : pieces) {
        std::copy_n(source, piece.size(), piece.data());
        source += piece.size();
    }
}

}  // namespace

template <class T> void CyclicBuffer<T>::setCapacity(int capacity) {
    if (capacity == getCapacity()) return;
    storage_ = AlignedVector<T>(static_cast<std::size_t>(capacity));
    clear();
}

template <class T> int CyclicBuffer<T>::write(const T* source, int count) {
    const Pieces pieces = append(count);
    if (source) {
        copyInto(pieces, source);
    } else {
        fill(pieces, T{});
    }
    return count;
}

template <class T> auto CyclicBuffer<T>::append(int count) -> Pieces {
    skip(std::max(count_ + count - getCapacity(), 0));
    count_ += count;
    return newest(count);
}

template <class T> int CyclicBuffer<T>::overlapAdd(const T* frame, int count) {
    const int overhang = std::max(count - count_, 0);
    const T* addends = frame + overhang;
    for (const auto piece : newest(count)) {
        simd::add(piece, addends);
        addends += piece.size();
    }
    start_ = wrap(start_ + getCapacity() - overhang);
    count_ += overhang;
    copyInto(oldest(overhang), frame);
    return count;
}

template <class T> int CyclicBuffer<T>::read(T* destination, int count) {
    return skip(peek(destination, count));
}

template <class T> int CyclicBuffer<T>::peek(T* destination, int count) {
    for (const auto piece : oldest(count)) destination = std::copy_n(piece.data(), piece.size(), destination);
    return std::min(count, count_);
}

template <class T> int CyclicBuffer<T>::consume(int count, const T& fillValue) {
    fill(oldest(count), fillValue);
    return skip(count);
}

template <class T> int CyclicBuffer<T>::skip(int count) {
    count = std::min(count, count_);
    start_ = wrap(start_ + count);
    count_ -= count;
    return count;
}

template <class T> auto CyclicBuffer<T>::oldest(int count) -> Pieces {
    return piecesAt(0, std::min(count, count_));
}

template <class T> auto CyclicBuffer<T>::newest(int count) -> Pieces {
    count = std::min(count, count_);
    return piecesAt(count_ - count, count);
}

template <class T> auto CyclicBuffer<T>::piecesAt(int offset, int count) -> Pieces {
    const int first = wrap(start_ + offset);
    const int beforeEnd = std::min(count, getCapacity() - first);
    const std::span<T> all(storage_);
    return {all.subspan(first, beforeEnd), all.first(count - beforeEnd)};
}

template class CyclicBuffer<float>;

}  // namespace velk
