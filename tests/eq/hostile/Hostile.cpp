/*
 * Sets up the hostile tests and checks what they leave behind. The fixture copies the resources,
 * loads the plug-in and redirects two of its imports, so that its clock leaps and its exception
 * filter is never installed. At the end it drops the library and requires that the DLL unloads and
 * that no dialog appeared. Background threads repeat a step beside the test, and a watchdog ends
 * the process if a test hangs.
 */
#include "eq/hostile/Hostile.h"

#include "host/MessagePump.h"
#include "support/Imports.h"
#include "support/Signals.h"

#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace ZVK::test {
namespace {

constexpr std::chrono::seconds kLongestTest{200};

decltype(&QueryPerformanceCounter) readRealCounter = nullptr;
// Counted across all threads, hence atomic.
std::atomic<int> readings = 0;

/// Leaps a second ahead at each of the first readings.
BOOL WINAPI readHastyCounter(LARGE_INTEGER* count) {
    constexpr int kLeaps = 20;
    LARGE_INTEGER second;
    QueryPerformanceFrequency(&second);
    readRealCounter(count);
    // The first reading is 1 second ahead and the fifth 5. From the twentieth on the lead stays at
    // 20, and the clock runs at its normal pace.
    count->QuadPart += second.QuadPart * std::min(++readings, kLeaps);
    return TRUE;
}

decltype(&SetUnhandledExceptionFilter) setRealFilter = nullptr;

// Nothing is installed, so the process keeps the filter it had.
LPTOP_LEVEL_EXCEPTION_FILTER WINAPI ignoreFilter(LPTOP_LEVEL_EXCEPTION_FILTER) {
    return nullptr;
}

}  // namespace

int scaled(int usual, int emulated) {
    // Only the variable's presence counts: set to 0, it still selects the smaller number.
    return std::getenv("CORVANE_EMULATED") ? emulated : usual;
}

Watchdog::Watchdog()
    : thread_([done = done_.get_future()] {
          if (done.wait_for(kLongestTest) == std::future_status::ready) return;
          std::puts("HANG: the test has not ended in time");
          // TerminateProcess does not flush the C library's buffers, so the message could be lost.
          std::fflush(stdout);
          TerminateProcess(GetCurrentProcess(), EXIT_FAILURE);
      }) {}

Watchdog::~Watchdog() {
    done_.set_value();
}

Pest::Pest(std::function<void(std::mt19937&)> step) {
    static std::atomic<unsigned> count = 0;
    // Each thread has its own generator, seeded 1, 2, 3 and so on, and so shares none with the
    // test.
    thread_ = std::jthread([this, step = std::move(step), seed = ++count](const std::stop_token& stop) {
        // The plug-in's lock is not fair, and threads that never rest would keep it from one another.
        for (std::mt19937 random(seed); !stop.stop_requested(); Sleep(++steps_ % 8 == 0 ? 1 : 0)) step(random);
    });
}

void Pest::waitForSteps(int count) const {
    for (const int goal = steps_ + count; steps_ < goal;) Sleep(1);
}

void processNoise(host::Instance& instance, int frames, std::mt19937& random) {
    Signal left = makeNoise(frames, 1.0f, random());
    Signal right = makeNoise(frames, 1e-36f, random());  // Just above the subnormals.
    float* channels[] = {left.data(), right.data()};
    instance.process(channels, channels, frames);
    EXPECT_TRUE(isSound(left) && isSound(right));
}

HostileTest::HostileTest() {
    installation.copyResources(getStageFolder() + "\\Resources");
    load();
}

void HostileTest::TearDown() {
    library.reset();
    EXPECT_TRUE(waitForUnload());
    EXPECT_EQ(dialogs.getTexts(), std::vector<std::string>());
}

void HostileTest::load() {
    library.emplace(getStageFolder() + "\\Corvane Equalizer.dll");
    // Reset before the redirection, so that every load meets the leaps afresh.
    readings = 0;
    redirectImport(library->getModule(), "QueryPerformanceCounter", readRealCounter, readHastyCounter);
    redirectImport(library->getModule(), "SetUnhandledExceptionFilter", setRealFilter, ignoreFilter);
}

bool HostileTest::isLoaded() {
    return GetModuleHandleW(L"Corvane Equalizer.dll") != nullptr;
}

bool HostileTest::waitForUnload() {
    return host::pumpUntil([] {
        // An alertable sleep runs calls queued to this thread, which pumping messages alone need
        // not do.
        SleepEx(0, TRUE);
        return !isLoaded();
    });
}

}  // namespace ZVK::test
