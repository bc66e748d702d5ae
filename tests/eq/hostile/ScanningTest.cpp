// A host that loads and unloads the DLL over and over.

#include "eq/hostile/Hostile.h"
#include "host/MessagePump.h"

#include <windows.h>

#include <tlhelp32.h>

namespace ZVK::test {
namespace {

#ifdef CORVANE_CHECKED
constexpr int kRounds = 15;  // A load takes seconds here, and one lost block shows at once.
#else
constexpr int kRounds = 100;
#endif

// MinGW's threads library keeps about 1.5 KB and these handles at each load, even when no instance was ever made.
constexpr int kRuntimeBytes = 2048;
constexpr int kRuntimeHandles = 4;

/// What the process holds.
struct Footprint {
    std::int64_t heapBytes = 0;
    std::int64_t addressBytes = 0;  ///< Images, stacks, bitmaps, and a guarded heap with a block left in it.
    int kernelHandles = 0;
    int gdiObjects = 0;
    int threads = 0;
};

std::int64_t measureHeaps() {
    std::array<HANDLE, 64> heaps{};
    std::int64_t bytes = 0;
    for (const HANDLE heap : std::span(heaps).first(GetProcessHeaps(heaps.size(), heaps.data()))) {
        HeapLock(heap);
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);)
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
        HeapUnlock(heap);
    }
    return bytes;
}

std::int64_t measureAddressSpace() {
    std::int64_t bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (std::uintptr_t next = 0; VirtualQuery(std::bit_cast<void*>(next), &region, sizeof region) != 0;) {
        if (region.State != MEM_FREE) bytes += static_cast<std::int64_t>(region.RegionSize);
        next += region.RegionSize;
    }
    return bytes;
}

int countThreads() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 thread{.dwSize = sizeof thread};
    int count = 0;
    for (BOOL found = Thread32First(snapshot, &thread); found; found = Thread32Next(snapshot, &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return count;
}

/// Wine answers 0 when asked for the numbers of handles, so each small value is tried.
Footprint measureFootprint() {
    constexpr std::uintptr_t kValuesTried = 8192;
    Footprint footprint{.heapBytes = measureHeaps(), .addressBytes = measureAddressSpace(), .threads = countThreads()};
    for (std::uintptr_t value = 1; value < kValuesTried; ++value) {
        DWORD flags = 0;
        footprint.kernelHandles += value % 4 == 0 && GetHandleInformation(std::bit_cast<HANDLE>(value), &flags);
        footprint.gdiObjects += GetObjectType(std::bit_cast<HGDIOBJ>(value)) != 0;
    }
    return footprint;
}

class Scanning : public HostileTest {
protected:
    void scan(int rounds) {
        for (int round = 0; round < rounds; ++round) {
            if (!library) load();
            const HMODULE module = library->getModule();
            useOnce(round);
            library.reset();

            ASSERT_FALSE(isLoaded());
            WNDCLASSW description;
            ASSERT_FALSE(GetClassInfoW(module, L"Quorl Corvane Equalizer", &description));
            // A timer that was left would now tick in unmapped code.
            if (round % 10 == 0) host::pumpFor(std::chrono::milliseconds(250));
        }
    }

private:
    void useOnce(int round) {
        Equalizer equalizer(*library);
        equalizer.setSwitch("AutoGn 1");
        host::EditorWindow user(equalizer);
        std::jthread([&] { processNoise(equalizer, kLatency / 2, random); }).join();
        user.turnWheel(findKnob(), 1);
        user.waitForTicks(1);
        if (round % 3 == 1) equalizer.close();
        if (round % 3 == 2) DestroyWindow(user.getFrame());
    }
};

TEST_F(Scanning, EveryLoadEndsInAnUnloadThatLeavesNothingBehind) {
    scan(3);  // The system's own caches fill.
    const Footprint before = measureFootprint();
    const int rounds = scaled(kRounds, 10);
    scan(rounds);
    const Footprint after = measureFootprint();

    EXPECT_LT(after.heapBytes - before.heapBytes, kRuntimeBytes * rounds + 32768);
    EXPECT_LT(after.addressBytes - before.addressBytes, 16 << 20);
    // The system's thread pool grows and shrinks a little.
    EXPECT_LT(after.threads - before.threads, 5);
    EXPECT_LT(after.kernelHandles - before.kernelHandles, kRuntimeHandles * rounds + 8);
    EXPECT_LT(after.gdiObjects - before.gdiObjects, 5);
}

}  // namespace
}  // namespace ZVK::test
