// A plug-in is a guest in its host's process: what it takes there, it gives back.

#include "core/Text.h"
#include "core/UniqueHandle.h"
#include "eq/hostile/Hostile.h"
#include "support/Handles.h"

#include <atomic>
#include <gmock/gmock.h>
#include <thread>
#include <vector>
#include <windows.h>

namespace ZVK::test {
namespace {

constexpr int kCycles = 10;

using Guest = HostileTest;

std::string getRuntimeOnlyPath() {
    const std::string program = getProgramPath();
    return program.substr(0, program.rfind('\\')) + "\\runtime_only.dll";
}

constexpr const char* kThreadSlots = "slots of the threads' storage";

/// The handles of each kind, and the slots of the threads' storage, that the cycles leave behind, after one to warm up.
std::map<std::string, int> countLeftBehind(const std::function<void()>& cycle) {
    cycle();
    const auto before = countHandles();
    const int freeSlots = countFreeThreadSlots();
    for (int round = 0; round < kCycles; ++round) cycle();
    auto growth = countGrowth(before, countHandles());
    if (const int taken = freeSlots - countFreeThreadSlots(); taken != 0) growth[kThreadSlots] = taken;
    return growth;
}

TEST_F(Guest, LeavesNoHandlesOrSlotsBehindButWhatTheRuntimeAloneDoes) {
    const auto before = countHandles();
    const velk::UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_EQ(countGrowth(before, countHandles()), (std::map<std::string, int>{{"Event", 1}})) << "the count sees it";

    library.reset();
    const auto ours = countLeftBehind([this] {
        load();
        {
            host::Instance instance(*library);
            host::EditorWindow(instance).waitForTicks();
        }
        library.reset();
    });
    const auto runtimes = countLeftBehind([] {
        const host::PluginLibrary bare(getRuntimeOnlyPath());
        std::ignore = bare.getEntry("VstPluginMain")(nullptr);
    });
    EXPECT_EQ(ours, runtimes);
}

std::wstring getCurrentDirectory() {
    std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
    path.resize(GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data()));
    return path;
}

// Relative paths of the host resolve there. The plug-in moves it while it loads a file of presets, at its start from
// its own folder and here from the user's.
TEST_F(Guest, GivesTheHostItsCurrentDirectoryBack) {
    const std::string bank = readFile(getStageFolder() + "\\Resources\\Factory Presets.xml");
    const std::string mine = installation.write("Elsewhere/Mine.xml", velk::replaceAll(bank, R"("Init")", R"("Mine")"));
    installation.openPreferences(velk::Preferences::Root::User).setString("DefaultPresets", mine);
    const std::wstring hosts = getCurrentDirectory();
    {
        const host::Instance instance(*library);
        EXPECT_EQ(instance.getProgramName(), "Mine") << "the user's presets were loaded";
        EXPECT_EQ(getCurrentDirectory(), hosts);
    }
    library.reset();
    EXPECT_EQ(getCurrentDirectory(), hosts);
}

// A host may move its directory on any thread at any time, as a file browser or a project's load does.
TEST_F(Guest, KeepsADirectoryThatTheHostSetWhileItsPresetsLoaded) {
    const std::string bank = readFile(getStageFolder() + "\\Resources\\Factory Presets.xml");
    const std::string mine = installation.write("Elsewhere/Mine.xml", bank);
    installation.openPreferences(velk::Preferences::Root::User).setString("DefaultPresets", mine);
    const std::wstring banks = velk::toWide(installation.getPath("Elsewhere"));
    const std::wstring hosts = velk::toWide(installation.getPath("Host's own"));
    ASSERT_TRUE(CreateDirectoryW(hosts.c_str(), nullptr));
    const std::wstring start = getCurrentDirectory();

    std::atomic<bool> hasMoved = false;
    {
        const std::jthread poller([&](const std::stop_token& stop) {
            while (!stop.stop_requested() && getCurrentDirectory() != banks) {
            }
            hasMoved = !stop.stop_requested() && SetCurrentDirectoryW(hosts.c_str());
        });
        const host::Instance instance(*library);
    }
    ASSERT_TRUE(hasMoved) << "the host saw the bank's folder";
    EXPECT_EQ(getCurrentDirectory(), hosts);
    SetCurrentDirectoryW(start.c_str());
}

TEST_F(Guest, GivesTheHostItsCurrentDirectoryBackWhenInstancesStartOnSeveralThreadsAtOnce) {
    constexpr int kRounds = 10;
    constexpr int kThreads = 4;
    const std::wstring hosts = getCurrentDirectory();
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < kThreads; ++thread)
            threads.emplace_back([this] { const host::Instance instance(*library); });
        threads.clear();
        ASSERT_EQ(getCurrentDirectory(), hosts) << "round " << round;
    }
}

}  // namespace
}  // namespace ZVK::test
