#pragma once

#include "eq/Equalizer.h"
#include "eq/editor/SkinMap.h"
#include "host/EditorWindow.h"

#include <atomic>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <thread>

namespace ZVK::test {

using velk::vst::EffectOpcode;
using velk::vst::HostOpcode;

/// The first count, or under the emulator the second.
[[nodiscard]] int scaled(int usual, int emulated);

/// Ends the process, as a failure, when it has lived too long.
class Watchdog {
public:
    Watchdog();
    ~Watchdog();

private:
    std::promise<void> done_;
    std::jthread thread_;
};

/// A host thread that repeats one step, with random numbers of its own, for as long as this object lives.
class Pest {
public:
    explicit Pest(std::function<void(std::mt19937&)> step);

    /// Returns once that many more steps are done. It runs no message loop.
    void waitForSteps(int count) const;

private:
    std::atomic<int> steps_ = 0;
    std::jthread thread_;
};

/// Runs a block of noise through the plug-in, and fails the test unless all that comes out is sound.
void processNoise(host::Instance& instance, int frames, std::mt19937& random);

/// Each test has an installation and a DLL of its own, and ends by proving that the DLL unloads.
class HostileTest : public testing::Test {
protected:
    HostileTest();
    void TearDown() override;

    /// Spares the plug-in the second that it takes at every start to measure the processor's clock, and leaves
    /// crashes to the test program's report.
    void load();
    [[nodiscard]] static bool isLoaded();
    /// A DLL that was freed while it was at work goes when the thread is idle again.
    [[nodiscard]] static bool waitForUnload();
    [[nodiscard]] velk::Point findKnob() const { return skin.find("Knob", "Gain", 3).getCenter(); }

    Watchdog watchdog;
    Installation installation;
    Dialogs dialogs;
    SkinMap skin;
    std::optional<host::PluginLibrary> library;
    std::mt19937 random{1};
};

}  // namespace ZVK::test
