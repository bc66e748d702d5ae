// A host process that is killed at work, and a new one that installs the plug-in and loads it at once.

#include "eq/hostile/Hostile.h"
#include "support/ChildProcess.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace ZVK::test {
namespace {

using namespace std::chrono_literals;

/// Far longer than a load takes even on a loaded machine, and far shorter than the watchdog's limit.
constexpr auto kLoadTimeLimit = 40s;
constexpr int kLargestBlock = 16385;

using Restart = HostileTest;

TEST_F(Restart, DISABLED_KilledAtWork) {
    Equalizer equalizer(*library);
    equalizer.switchEverythingOn();
    std::vector<float> left(kLargestBlock), right(kLargestBlock);
    float* channels[] = {left.data(), right.data()};
    for (const float fill : {0.0f, NAN, INFINITY, -FLT_MAX, FLT_MAX, FLT_MIN / 4})
        for (int frames = 1; frames <= kLargestBlock; frames = frames < 64 ? frames + 1 : frames * 2 + 1) {
            std::ranges::fill(left, fill);
            std::ranges::fill(right, -fill);
            equalizer.process(channels, channels, frames);
        }
    signalParent();
    for (;;) processNoise(equalizer, 512, random);
}

/// The fixture installs and loads; the end of the test unloads.
TEST_F(Restart, DISABLED_Loads) {}

TEST(Restarting, ANewHostLoadsThePlugInAfterAnotherWasKilledAtWork) {
    for (int round = 0; round < scaled(20, 4); ++round) {
        {
            const ChildProcess killed("Restart.DISABLED_KilledAtWork");
            ASSERT_TRUE(killed.waitForSignal(kLoadTimeLimit)) << round;
            killed.kill();
        }
        const ChildProcess next("Restart.DISABLED_Loads");
        ASSERT_EQ(next.waitForExit(kLoadTimeLimit), 0u) << "round " << round << " hung or failed";
    }
}

}  // namespace
}  // namespace ZVK::test
