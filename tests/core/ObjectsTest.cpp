/*
 * Checks who owns and frees shared objects, and how errors compare and combine. Lifetimes are
 * observed from outside, by counting allocations, by a witness sharing the count, or by a
 * destructor that counts itself.
 */
#include "core/Error.h"
#include "core/SafeDelete.h"
#include "core/SharedObject.h"
#include "core/SharedObjectPtr.h"
#include "core/bus/Radio.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace velk::test {
namespace {

TEST(SharedObject, CopiesShareOneCountAndTheLastFreesIt) {
    // Stands outside the inner scope, so that the objects are gone when allocations and releases
    // are compared.
    const AllocationCounter heap;
    {
        SharedObject first;
        {
            const SharedObject copy(first);
            SharedObject assigned;
            // Gives up the count that assigned started with. The next assignment joins a count it
            // already shares, so the total stays at first, copy and assigned.
            assigned = first;
            assigned = copy;
            EXPECT_EQ(first.getReferenceCount(), 3);
        }
        EXPECT_FALSE(first.isShared());
    }
    EXPECT_EQ(heap.getAllocations(), heap.getReleases());
}

TEST(SafeDelete, DeletesOnceAndLeavesNull) {
    const SharedObject witness;
    // The heap copy shares the witness's count, so the witness is unshared again only if the copy
    // was really destroyed.
    std::atomic<SharedObject*> owner = new SharedObject(witness);
    safeDelete(owner);
    safeDelete(owner);
    EXPECT_EQ(owner, nullptr);
    EXPECT_FALSE(witness.isShared());
}

// GCC does not know that a destroying delete finds the storage itself.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"

/// The radio is the second base on purpose: its address is not that of the storage.
struct Counted : SharedObject, Radio {
    explicit Counted(int& deletions) : deletions_(deletions) {}
    ~Counted() override { ++deletions_; }
    int& deletions_;
};

TEST(SharedObjectPtr, AdoptsAReferenceAndTheLastOneDeletes) {
    int deletions = 0;
    SharedObjectPtr<Counted> pointer(new Counted(deletions));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer.get()) % 16, 0u);
    auto copy = pointer;
    // The first object survives, because copy still holds it; it goes when copy moves on to the
    // second. A new object brings its first reference along, and counting it again on adoption
    // would leave 3 at the end instead of 2.
    pointer.reset(new Counted(deletions));
    EXPECT_EQ(deletions, 0);
    copy = pointer;
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(pointer->getReferenceCount(), 2);
}

TEST(Error, ComparesByCodeAndCombines) {
    const Error missing = ErrorPrefsKeyNotFound(here(), "InstallPath");
    const Error general = GeneralError(here(), "broken");
    EXPECT_EQ(missing.getMessage(), "Preferences key 'InstallPath' not found");
    EXPECT_NE(missing.getLocation().find("ComparesByCode"), std::string::npos);
    EXPECT_EQ(missing, ErrorPrefsKeyNotFound("elsewhere", "other"));
    EXPECT_EQ(ErrorNoSuchControlType(here(), "Dial", "").getMessage(), "Unknown control type Dial<>");

    EXPECT_TRUE((missing | NoError()).succeeded());
    // The operator | yields its right operand here, as it does with NoError above, whereas |=
    // below keeps the first failure.
    EXPECT_EQ(missing | general, general);
    Error collected = NoError();
    collected |= missing;
    collected |= general;
    EXPECT_EQ(collected, missing);
}

}  // namespace
}  // namespace velk::test
