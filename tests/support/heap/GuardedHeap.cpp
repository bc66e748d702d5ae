#include "support/heap/GuardedHeap.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <windows.h>

namespace velk::test::GuardedHeap {
namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kArenaSize = std::size_t{1} << (sizeof(void*) == 8 ? 34 : 28);
constexpr int kMaxLiveBlocks = 12'000;  // Each takes two of the 65,530 mappings that Linux allows; a DLL has its own.
constexpr unsigned char kFill = 0xCD;

/// Lies just before a block.
struct Header {
    std::size_t size;
    std::size_t span;  ///< The whole pages that hold header and block.
};

constexpr std::size_t roundUp(std::size_t value, std::size_t step) {
    return (value + step - 1) / step * step;
}

std::atomic<unsigned char*> arena = nullptr;
std::atomic<std::uint64_t> used = 0;
std::atomic<int> liveBlocks = 0;

/// Made before the other static objects and destroyed after them, so that an unloaded DLL gives its addresses back.
struct Reservation {
    Reservation() {
        arena = static_cast<unsigned char*>(VirtualAlloc(nullptr, kArenaSize, MEM_RESERVE, PAGE_NOACCESS));
    }
    ~Reservation() {
        if (liveBlocks == 0) VirtualFree(arena.exchange(nullptr), 0, MEM_RELEASE);
    }
};

#ifdef CORVANE_CHECKED
[[gnu::init_priority(101)]] Reservation reservation;
#endif

}  // namespace

void* allocate(std::size_t size, std::size_t alignment) {
    if (!arena || liveBlocks >= kMaxLiveBlocks || size > kArenaSize / 16 || alignment > kPage) return nullptr;

    const std::size_t padded = roundUp(size, alignment);
    const std::size_t span = roundUp(padded + sizeof(Header), kPage);
    const std::uint64_t offset = used.fetch_add(span + kPage);
    if (offset + span + kPage > kArenaSize) return nullptr;
    unsigned char* const start = arena + offset;
    if (!VirtualAlloc(start, span, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
    ++liveBlocks;

    unsigned char* const block = start + span - padded;
    const Header header{size, span};
    std::memcpy(block - sizeof header, &header, sizeof header);
    std::memset(block, kFill, padded);  // Fresh pages are zero, which would hide a missing initialisation.
    return block;
}

bool owns(const void* block) {
    const auto start = reinterpret_cast<std::uintptr_t>(arena.load());
    return start != 0 && reinterpret_cast<std::uintptr_t>(block) - start < kArenaSize;
}

void release(void* block) {
    auto* const bytes = static_cast<unsigned char*>(block);
    Header header;
    std::memcpy(&header, bytes - sizeof header, sizeof header);

    unsigned char* const guard = arena + roundUp(static_cast<std::size_t>(bytes + header.size - arena), kPage);
    if (std::any_of(bytes + header.size, guard, [](unsigned char byte) { return byte != kFill; })) __builtin_trap();
    VirtualFree(guard - header.span, header.span, MEM_DECOMMIT);
    --liveBlocks;
}

}  // namespace velk::test::GuardedHeap
