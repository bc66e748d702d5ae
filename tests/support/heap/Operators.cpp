// The array and non-throwing forms of the standard library forward to these.
#include "support/AllocationCounter.h"
#include "support/heap/GuardedHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using namespace velk::test;

constexpr std::size_t kDefaultAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

/// Lies just before every block.
struct Prefix {
    std::size_t size;
    // What the heap returned, kept because alignment can move the block by a varying distance.
    void* storage;
};

// Not inlined: the compiler would then take the prefix for a read outside the caller's object.
[[gnu::noinline]] void* allocate(std::size_t size, std::size_t alignment) {
    alignment = std::max(alignment, kDefaultAlignment);
    // Room for the prefix that is also a multiple of the alignment, so that skipping it keeps the
    // block aligned.
    const std::size_t front = std::max(alignment, sizeof(Prefix));
    // Keeps the sums below from wrapping around.
    if (size > PTRDIFF_MAX - 2 * front) throw std::bad_alloc();

    void* storage = GuardedHeap::allocate(front + size, alignment);
    // malloc aligns to the default only, so the rest is added as slack. With a default of 16, 100
    // bytes aligned to 64 request 64 + 100 + 48 = 212.
    if (!storage) storage = std::malloc(front + size + alignment - kDefaultAlignment);
    if (!storage) throw std::bad_alloc();

    // The distance up to the next aligned address. In that example, storage 16 past a multiple of
    // 64 moves by 48, and the block ends at 48 + 64 + 100 = 212, just inside the request.
    const std::size_t misalignment = (0 - reinterpret_cast<std::uintptr_t>(storage)) % alignment;
    char* const block = static_cast<char*>(storage) + misalignment + front;
    const Prefix prefix{size, storage};
    std::memcpy(block - sizeof prefix, &prefix, sizeof prefix);
    // Only the caller's size counts, without prefix and slack.
    AllocationCounter::noteAllocation(size);
    return block;
}

[[gnu::noinline]] void release(void* block) {
    if (!block) return;
    Prefix prefix;
    // Copied out first, since the prefix lies in the storage about to be freed.
    std::memcpy(&prefix, static_cast<char*>(block) - sizeof prefix, sizeof prefix);
    AllocationCounter::noteRelease(prefix.size);
    if (GuardedHeap::owns(prefix.storage))
        GuardedHeap::release(prefix.storage);
    else
        std::free(prefix.storage);
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size, kDefaultAlignment);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept {
    release(block);
}

void operator delete(void* block, std::size_t) noexcept {
    release(block);
}

void operator delete(void* block, std::align_val_t) noexcept {
    release(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    release(block);
}
