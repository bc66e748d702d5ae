/*
 * The sample operations walk the one or two pieces of a run, so their loops need no handling of
 * the wrap.
 */
#include "dsp/CyclicBuffer.h"

namespace velk {

template <class T> void CyclicBuffer<T>::setCapacity(int capacity) {
    if (capacity == getCapacity()) return;
    storage_ = AlignedVector<T>(static_cast<std::size_t>(capacity));
    clear();
}

template <class T> int CyclicBuffer<T>::overlapAdd(const T* frame, int count) {
    // With 3 samples stored and a frame of 5, the overhang is 2: frame[2] to frame[4] are added to
    // the stored samples, and frame[0] and frame[1] go in front of them.
    const int overhang = std::max(count - count_, 0);
    const T* addends = frame + overhang;
    for (const auto piece : newest(count)) {
        simd::add(piece, addends);
        addends += piece.size();
    }
    // The capacity is added because wrap() only subtracts, and could not bring a negative position
    // back.
    start_ = wrap(start_ + getCapacity() - overhang);
    count_ += overhang;
    for (const auto piece : oldest(overhang)) {
        simd::copy({frame, piece.size()}, piece.data());
        frame += piece.size();
    }
    return count;
}

template <class T> int CyclicBuffer<T>::consume(int count, const T& fillValue) {
    for (const auto piece : oldest(count)) simd::fill(piece, fillValue);
    return skip(count);
}

template class CyclicBuffer<float>;

}  // namespace velk
