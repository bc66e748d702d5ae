#pragma once

#include <cstddef>
#include <new>

namespace velk {

/// Base of the objects that must lie on a 16-byte boundary, which the 32-bit heap does not promise.
class Allocator {
public:
    static constexpr std::align_val_t kAlignment{16};

    static void* operator new(std::size_t size) { return ::operator new(size, kAlignment); }
    static void operator delete(void* storage) noexcept { ::operator delete(storage, kAlignment); }

    /// `new (std::nothrow) T` answers null when memory is exhausted.
    static void* operator new(std::size_t size, const std::nothrow_t& tag) noexcept {
        return ::operator new(size, kAlignment, tag);
    }
    static void operator delete(void* storage, const std::nothrow_t&) noexcept { operator delete(storage); }
};

}  // namespace velk
