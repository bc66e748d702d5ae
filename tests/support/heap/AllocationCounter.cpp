/*
 * Counts the allocations and releases of the threads that have a counter alive. A counter claims a
 * slot in a shared table under its thread's ID, and the note functions update every counter whose
 * slot bears the calling thread's ID, so nested counters all count. A counter must be destroyed on
 * the thread that made it, or its slot is not found.
 */
#include "support/AllocationCounter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <windows.h>

namespace velk::test {
namespace {

// A table and not a thread_local, which would cost each test DLL a thread-local slot for good.
struct Watch {
    std::atomic<DWORD> thread = 0;
    AllocationCounter* counter = nullptr;  ///< Only that thread reads it.
};

// Constant initialization makes the table usable by allocations that run in the constructors of
// other static objects.
constinit std::array<Watch, 8> watches;
constinit std::atomic<int> activeWatches = 0;

template <class Action> void forCountersOfThisThread(Action action) {
    if (activeWatches == 0) return;
    for (Watch& watch : watches)
        if (watch.thread == GetCurrentThreadId()) action(watch);
}

}  // namespace

AllocationCounter::AllocationCounter() {
    for (Watch& watch : watches) {
        // Reset for each slot, because a failed exchange overwrites it with the owner's ID.
        DWORD nobody = 0;
        if (!watch.thread.compare_exchange_strong(nobody, GetCurrentThreadId())) continue;
        watch.counter = this;
        ++activeWatches;
        return;
    }
    throw std::length_error("too many allocation counters at once");
}

AllocationCounter::~AllocationCounter() {
    forCountersOfThisThread([this](Watch& watch) {
        if (watch.counter == this) watch.thread = 0;
    });
    --activeWatches;
}

void AllocationCounter::noteAllocation(std::size_t size) {
    forCountersOfThisThread([size](Watch& watch) {
        AllocationCounter& counter = *watch.counter;
        ++counter.allocations_;
        counter.bytes_ += static_cast<std::ptrdiff_t>(size);
        counter.peakBytes_ = std::max(counter.peakBytes_, counter.bytes_);
    });
}

void AllocationCounter::noteRelease(std::size_t size) {
    forCountersOfThisThread([size](Watch& watch) {
        ++watch.counter->releases_;
        // May fall below zero, when a block from before the counter's time is released.
        watch.counter->bytes_ -= static_cast<std::ptrdiff_t>(size);
    });
}

}  // namespace velk::test
