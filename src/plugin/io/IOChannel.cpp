#include "plugin/io/IOChannel.h"

#include "core/simd/Loops.h"

#include <algorithm>
#include <limits>

namespace velk {
namespace {

constexpr int kGranule = 16;
constexpr int kLargestSize = std::numeric_limits<int>::max() / kGranule * kGranule;

}  // namespace

template <class T> IOChannel<T>::IOChannel(int size, T* data) {
    if (!data) {
        resize(size);
        return;
    }
    data_ = data;
    size_ = valid_ = std::max(size, 0);
}

template <class T> IOChannel<T>::IOChannel(const IOChannel& channel, int offset, int count) : IOChannel(channel) {
    offset = std::clamp(offset, 0, size_);
    data_ += offset;
    capacity_ = std::max(capacity_ - offset, 0);
    size_ = count > 0 ? std::min(count, size_ - offset) : size_ - offset;
    setValidCount(valid_ - offset);
}

template <class T> void IOChannel<T>::resize(int size) {
    storage_.reset();
    wrap(nullptr, 0);
    if (size < 1 || size > kLargestSize) return;

    const int rounded = (size + (kGranule - 1)) / kGranule * kGranule;
    storage_ = makeShared<std::vector<T>>(static_cast<std::size_t>(rounded));
    data_ = storage_->data();
    capacity_ = size_ = rounded;
}

template <class T> void IOChannel<T>::changeSize(int size) {
    if (size > capacity_) {
        resize(size);
        return;
    }
    size_ = std::max(size, 0);
    setValidCount(valid_);
}

template <class T> void IOChannel<T>::wrap(T* data, int frames) {
    data_ = data;
    capacity_ = size_ = valid_ = data ? std::max(frames, 0) : 0;
}

template <class T> void IOChannel<T>::clear() {
    simd::fill(block(), T{});
    valid_ = size_;
}

template <class T> void IOChannel<T>::copyFrom(const IOChannel& other) {
    if (data_ == other.data_) return;
    if (size_ < other.valid_) setSize(other.valid_);
    setValidCount(other.valid_);
    std::copy_n(other.data_, valid_, data_);
}

template <class T> void IOChannel<T>::addFrom(const IOChannel& other) {
    setValidCount(other.size_);
    simd::add(samples(), other.data_);
}

template <class T> bool IOChannel<T>::appendFrom(const IOChannel& other) {
    const int count = std::min(other.valid_, size_ - valid_);
    std::copy_n(other.data_, count, data_ + valid_);
    valid_ += count;
    return valid_ < size_;
}

template <class T> IOChannel<T> IOChannel<T>::scale(T gain) {
    if (gain != T{1}) simd::scale(samples(), gain);
    return *this;
}

template class IOChannel<float>;

}  // namespace velk
