#pragma once

#include "core/SharedPtr.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace velk {

/// One channel of samples, in a buffer of its own or in somebody else's.
///
/// Three counts describe it: the samples the buffer can hold (capacity), those in use for a block (size) and those
/// that hold audio (valid count). Copies and views share the buffer, which lives as long as the last of them.
/// Only `float` is instantiated.
template <class T> class IOChannel {
public:
    IOChannel() = default;
    /// Wraps `size` valid samples at `data`, or allocates that many when `data` is null.
    explicit IOChannel(int size, T* data = nullptr);
    /// A view of `count` samples from `offset` on, or of all the rest when `count` is not positive.
    IOChannel(const IOChannel& channel, int offset, int count);

    [[nodiscard]] T* getData() { return data_; }
    [[nodiscard]] const T* getData() const { return data_; }
    [[nodiscard]] int getCapacity() const { return capacity_; }
    [[nodiscard]] int getSize() const { return size_; }
    [[nodiscard]] int getValidCount() const { return valid_; }
    /// Limited to the size.
    void setValidCount(int count) { valid_ = std::clamp(count, 0, size_); }

    /// The valid samples.
    [[nodiscard]] std::span<T> samples() { return {data_, static_cast<std::size_t>(valid_)}; }
    [[nodiscard]] std::span<const T> samples() const { return {data_, static_cast<std::size_t>(valid_)}; }
    /// All samples in use, valid or not.
    [[nodiscard]] std::span<T> block() { return {data_, static_cast<std::size_t>(size_)}; }

    /// Two numbers that travel with the channel for its users; the channel itself never applies them.
    [[nodiscard]] float getGain() const { return gain_; }
    void setGain(float gain) { gain_ = gain; }
    [[nodiscard]] float getReserve() const { return reserve_; }
    void setReserve(float reserve) { reserve_ = reserve; }

    /// Replaces the buffer by a silent one of `size` samples rounded up to a multiple of 16, none of them valid.
    /// A size out of range leaves the channel without a buffer.
    void resize(int size);
    /// Changes the size, and allocates only when the capacity is too small for it.
    void setSize(int size) {
        if (size != size_) changeSize(size);
    }
    /// [audio thread] Points at `frames` valid samples elsewhere. Frees nothing: an earlier buffer is kept until the
    /// channel is resized, assigned to or destroyed.
    void wrap(T* data, int frames);

    /// Silences the whole size and makes it valid.
    void clear();
    /// Takes the other's valid samples, growing when they do not fit.
    void copyFrom(const IOChannel& other);
    /// Adds as many samples as both channels have in use.
    void addFrom(const IOChannel& other);
    /// Puts the other's valid samples behind this one's, as far as they fit. True while there is room for more.
    bool appendFrom(const IOChannel& other);
    /// Multiplies the valid samples and returns a view of the channel.
    IOChannel scale(T gain);

private:
    void changeSize(int size);

    SharedPtr<std::vector<T>> storage_;
    T* data_ = nullptr;
    int capacity_ = 0;
    int size_ = 0;
    int valid_ = 0;
    float gain_ = 1.0f;
    float reserve_ = 0.0f;
};

extern template class IOChannel<float>;

}  // namespace velk
