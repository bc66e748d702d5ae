// Other tests prove things by what these fixtures do not report, so here each is made to report.
#include "core/Allocator.h"
#include "storage/File.h"
#include "support/AllocationCounter.h"
#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/MissionTest.h"

#include <gmock/gmock.h>
#include <thread>
#include <windows.h>

namespace velk::test {
namespace {

struct Aligned : Allocator {
    char bytes[32];
};

/// Keeps the compiler from leaving out an allocation, or seeing a fault.
template <class T> T* hidden(T* block) {
    T* volatile copy = block;
    return copy;
}

TEST(Harness, TheCounterSeesEveryFormOfAllocationOnItsOwnThreadOnly) {
    std::atomic<int> step = 0;
    // The thread starts before the counter exists, so the cost of starting it is not counted. step
    // then orders the two: 1 lets the thread allocate while the counter is alive, and 2 tells that
    // it is done.
    const std::jthread other([&] {
        // Not step.wait(0): this runtime's atomic wait can miss its notification and wait for ever.
        while (step == 0) std::this_thread::yield();
        delete hidden(new int);
        step = 2;
    });

    const AllocationCounter counter;
    step = 1;
    while (step != 2) std::this_thread::yield();
    delete[] hidden(new char[1000]);
    delete hidden(new Aligned);
    delete hidden(new (std::nothrow) Aligned);

    EXPECT_EQ(counter.getAllocations(), 3);
    EXPECT_EQ(counter.getReleases(), 3);
    // The peak is the most held at one time, not the sum: each block is freed before the next is
    // made, so the largest, 1000 bytes, decides.
    EXPECT_EQ(counter.getPeakBytes(), 1000);
}

TEST(Harness, AFreshSandboxHidesTheOuterOneAndLeavesNothing) {
    const Installation outer;
    outer.openPreferences(Preferences::Root::User).setInt("x", 1);
    std::string folder;
    {
        // Lives only in this block, so that the checks below run after it has been removed and the
        // outer one is current again.
        const Installation inner;
        folder = inner.getFolder();
        EXPECT_FALSE(inner.openPreferences(Preferences::Root::User).exists("x"));
    }
    EXPECT_FALSE(Folder(folder).exists());
    EXPECT_TRUE(outer.openPreferences(Preferences::Root::User).exists("x"));
}

// The DISABLED_ prefix keeps this out of a normal run; the test below starts it by name in a
// process of its own.
TEST(KilledChild, DISABLED_WaitsInASandboxOfItsOwn) {
    // The path has to be taken before the next line, which makes a new sandbox the current one.
    const std::string note = Sandbox::getCurrent().getPath("child's sandbox");  // In the one that it shares.
    const Installation own;
    writeFile(note, own.getFolder());
    // Signalled only after the note is written, so the parent can't read it too early.
    signalParent();
    // Far longer than the parent waits, so the child is killed here and the destructor of its
    // sandbox never runs.
    std::this_thread::sleep_for(std::chrono::hours(1));
}

TEST(Harness, AKilledChildLeavesNoSandboxBehind) {
    const Installation shared;
    {
        const ChildProcess child("KilledChild.DISABLED_WaitsInASandboxOfItsOwn");
        ASSERT_TRUE(child.waitForSignal(std::chrono::minutes(1)));
        child.kill();
    }
    const std::string folder = readFile(shared.getPath("child's sandbox"));
    EXPECT_THAT(folder, testing::HasSubstr("velk-"));
    EXPECT_FALSE(Folder(folder).exists());
}

// Process numbers come round, within one Wine server and across servers, which share the temporary folder.
TEST(Harness, ASandboxIsLeftOverOnlyOnceItsProgramHasEnded) {
    const Installation live;
    live.openPreferences(Preferences::Root::User).setInt("x", 1);
    // Passes this process's own number, which the live sandbox belongs to, and so asks for the one
    // removal that must not happen.
    Sandbox::removeLeftovers(GetCurrentProcessId());
    EXPECT_TRUE(Folder(live.getFolder()).exists());
    EXPECT_TRUE(live.openPreferences(Preferences::Root::User).exists("x"));
}

#ifdef CORVANE_CHECKED

void poke(void* block, int offset) {
    static_cast<volatile char*>(hidden(block))[offset] = 1;
}

// The counter-example for the faults below: offset 31 is the last byte of the object, so the child
// must end with 0. The temporary pointer lives to the end of the full expression, so the block is
// still allocated when it is written.
TEST(FaultyChild, DISABLED_StaysInside) {
    poke(std::make_unique<Aligned>().get(), 31);
}

TEST(FaultyChild, DISABLED_OverrunsAnAlignedObject) {
    poke(std::make_unique<Aligned>().get(), 32);
}

TEST(FaultyChild, DISABLED_OverrunsIntoThePadding) {
    // Offset 5 is the first byte past the five asked for. An allocator that rounds sizes up may
    // own that byte, so an overrun there is easily missed.
    poke(std::make_unique<char[]>(5).get(), 5);
}

TEST(FaultyChild, DISABLED_UsesAFreedBlock) {
    int* const block = new int;
    int* const stale = hidden(block);
    delete block;
    poke(stale, 0);
}

TEST(FaultyChild, DISABLED_OverflowsAnInteger) {
    // volatile keeps the sum from being worked out at compile time, so the overflow happens when
    // the child runs.
    volatile int largest = INT_MAX;
    largest = largest + 1;
}

TEST(Harness, TheCheckedPresetStopsAtMemoryFaultsAndUndefinedBehaviour) {
    EXPECT_EQ(runInChild("FaultyChild.DISABLED_StaysInside"), 0u);
    // testing::Optional also fails on an empty result, so a child that gives no exit code does not
    // pass for one stopped by a fault.
    for (const char* fault :
         {"OverrunsAnAlignedObject", "OverrunsIntoThePadding", "UsesAFreedBlock", "OverflowsAnInteger"})
        EXPECT_THAT(runInChild(std::string("FaultyChild.DISABLED_") + fault), testing::Optional(testing::Ne(0u)))
            << fault;
}

#endif

}  // namespace
}  // namespace velk::test
