#pragma once

#include <cstddef>

namespace velk::test {

/// Counts what the constructing thread does with operator new and delete, in all their forms, while it lives.
/// It sees this program only: a DLL has allocation functions of its own.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    [[nodiscard]] int getAllocations() const { return allocations_; }
    [[nodiscard]] int getReleases() const { return releases_; }
    /// Allocations and releases together; zero is what the audio thread needs.
    [[nodiscard]] int getCount() const { return allocations_ + releases_; }
    /// The most bytes that were allocated and not yet released at any one time.
    [[nodiscard]] std::ptrdiff_t getPeakBytes() const { return peakBytes_; }

    /// For the allocation functions.
    static void noteAllocation(std::size_t size);
    static void noteRelease(std::size_t size);

private:
    int allocations_ = 0;
    int releases_ = 0;
    std::ptrdiff_t bytes_ = 0;
    std::ptrdiff_t peakBytes_ = 0;
};

}  // namespace velk::test
