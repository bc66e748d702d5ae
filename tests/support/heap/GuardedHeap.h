#pragma once

#include <cstddef>

/// Ends each block at a page that may not be touched, and never hands a freed block out again, so that an overrun or
/// a use after free faults on the spot.
namespace velk::test::GuardedHeap {

/// Null when no guarded block can be had, for the system limits the number of mappings in a process.
[[nodiscard]] void* allocate(std::size_t size, std::size_t alignment);
[[nodiscard]] bool owns(const void* block);
/// Faults when the block was freed before, or the bytes between its end and the guard page were written.
void release(void* block);

}  // namespace velk::test::GuardedHeap
