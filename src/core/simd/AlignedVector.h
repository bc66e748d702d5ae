#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace velk {

/// Allocates on a 16-byte boundary, which the 32-bit heap does not promise.
template <class T> struct AlignedAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{16};

    AlignedAllocator() = default;
    template <class Other> AlignedAllocator(const AlignedAllocator<Other>& /*other*/) {}

    T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), kAlignment)); }
    void deallocate(T* storage, std::size_t /*count*/) { ::operator delete(storage, kAlignment); }

    bool operator==(const AlignedAllocator&) const = default;
};

template <class T> using AlignedVector = std::vector<T, AlignedAllocator<T>>;

}  // namespace velk
