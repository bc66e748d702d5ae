// A host that loads a DLL on its main thread while a second thread makes the process's first call of the window system,
// each after a random wait of its own: the start of a host that scans its plug-ins while its interface comes up. Before
// that, nothing calls the window system. The loader's lock and the window system's set-up, which happens once per
// process, meet only here, so each round of the race is a process of its own.
//
//     racing_host DLL SEED
//
// Ends with 0 once the DLL has loaded and both threads are done, and with kNotLoaded when the DLL did not load. A
// deadlock between the two threads never ends.

#include <cstdlib>
#include <random>
#include <windows.h>

namespace {

constexpr int kNotLoaded = 3;  // Not 1, which is what Wine answers for a program that it ended before its start.
constexpr int kArguments = 3;
constexpr int kDecimal = 10;
constexpr long long kMicrosecondsPerSecond = 1'000'000;
/// About as long as a load takes, so that the first call falls before, during or after it.
constexpr long long kLongestWaitMicroseconds = 20'000;

/// Spins rather than sleeps, since a sleep lasts at least a tick of the system's clock.
void spinFor(long long microseconds) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const long long counts = microseconds * frequency.QuadPart / kMicrosecondsPerSecond;
    do QueryPerformanceCounter(&now);
    while (now.QuadPart - start.QuadPart < counts);
}

DWORD WINAPI makeFirstWindowCall(void* wait) {
    spinFor(*static_cast<const long long*>(wait));
    GetDesktopWindow();
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != kArguments) return EXIT_FAILURE;
    std::mt19937 random(std::wcstoul(argv[2], nullptr, kDecimal));
    std::uniform_int_distribution<long long> randomWait(0, kLongestWaitMicroseconds);
    long long threadWait = randomWait(random);
    const long long mainWait = randomWait(random);

    const HANDLE thread = CreateThread(nullptr, 0, makeFirstWindowCall, &threadWait, 0, nullptr);
    spinFor(mainWait);
    const HMODULE library = LoadLibraryW(argv[1]);
    if (thread) WaitForSingleObject(thread, INFINITE);
    if (library) FreeLibrary(library);
    return library ? EXIT_SUCCESS : kNotLoaded;
}
