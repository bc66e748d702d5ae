// A plug-in is a guest in its host's process: what it takes there, it gives back.

#include "core/Text.h"
#include "core/UniqueHandle.h"
#include "eq/hostile/Hostile.h"
#include "support/Handles.h"
#include "support/Imports.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <gmock/gmock.h>
#include <map>
#include <mutex>
#include <optional>
#include <ranges>
#include <thread>
#include <vector>
#include <windows.h>

namespace ZVK::test {
namespace {

using velk::test::redirectImport;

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
// its own folder and here from the user's, named as usual and in the long form, which the system reads back without
// its prefix.
TEST_F(Guest, GivesTheHostItsCurrentDirectoryBack) {
    const std::string bank = readFile(getStageFolder() + "\\Resources\\Factory Presets.xml");
    const std::string mine = installation.write("Elsewhere/Mine.xml", velk::replaceAll(bank, R"("Init")", R"("Mine")"));
    const std::wstring hosts = getCurrentDirectory();
    for (const std::string& path : {mine, "\\\\?\\" + mine}) {
        SCOPED_TRACE(path);
        installation.openPreferences(velk::Preferences::Root::User).setString("DefaultPresets", path);
        {
            const host::Instance instance(*library);
            EXPECT_EQ(instance.getProgramName(), "Mine") << "the user's presets were loaded";
            EXPECT_EQ(getCurrentDirectory(), hosts);
        }
        library.reset();
        EXPECT_EQ(getCurrentDirectory(), hosts);
        load();
    }
}

/// Holds each thread that it admits in the plug-in's first read of a file while `folder` is current, which a bank of
/// presets in that folder is, until the test lets it go. Through the plug-in's import of ReadFile. Its state is the
/// process's, so that a thread that it lets go at its end finds it still there: the threads end after it.
class ReadGate {
public:
    ReadGate(HMODULE plugin, std::wstring folder) : plugin_(plugin) {
        const std::scoped_lock lock(mutex_);
        folder_ = std::move(folder);
        threads_.clear();
        redirectImport(plugin_, "ReadFile", realRead_, &readHeld);
    }
    ~ReadGate() {
        release();
        decltype(&ReadFile) replaced = nullptr;
        redirectImport(plugin_, "ReadFile", replaced, realRead_);
    }
    ReadGate(const ReadGate&) = delete;
    ReadGate& operator=(const ReadGate&) = delete;

    /// [a host thread] Its next read in the folder is held, once.
    static void admit() {
        const std::scoped_lock lock(mutex_);
        threads_[GetCurrentThreadId()] = Stage::Admitted;
    }

    /// Whether `count` admitted threads are held, within a minute.
    static bool waitUntilHeld(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return countHeld() >= count; });
    }

    /// Lets one thread go, or all.
    static void release(std::optional<DWORD> thread = {}) {
        const std::scoped_lock lock(mutex_);
        for (auto& [id, stage] : threads_)
            if (!thread || id == *thread) stage = Stage::Released;
        changed_.notify_all();
    }

private:
    enum class Stage { Admitted, Held, Released };

    static int countHeld() { return static_cast<int>(std::ranges::count(threads_ | std::views::values, Stage::Held)); }

    static void hold() {
        std::unique_lock lock(mutex_);
        const auto thread = threads_.find(GetCurrentThreadId());
        if (thread == threads_.end() || thread->second != Stage::Admitted || getCurrentDirectory() != folder_) return;
        thread->second = Stage::Held;
        changed_.notify_all();
        changed_.wait(lock, [&] { return thread->second == Stage::Released; });
    }

    static BOOL WINAPI readHeld(HANDLE file, void* bytes, DWORD size, DWORD* count, OVERLAPPED* overlapped) {
        hold();
        return realRead_(file, bytes, size, count, overlapped);
    }

    HMODULE plugin_;
    static inline decltype(&ReadFile) realRead_ = nullptr;
    static inline std::mutex mutex_;
    static inline std::condition_variable changed_;
    static inline std::wstring folder_;
    static inline std::map<DWORD, Stage> threads_;
};

/// A host whose own directory is `start`, a bank of the user's in `banks`, and `hosts` for the host to move to.
class Directories : public Guest {
protected:
    Directories() {
        const std::string bank = readFile(getStageFolder() + "\\Resources\\Factory Presets.xml");
        const std::string mine = installation.write("Elsewhere/Mine.xml", bank);
        installation.openPreferences(velk::Preferences::Root::User).setString("DefaultPresets", mine);
        CreateDirectoryW(hosts.c_str(), nullptr);
    }
    ~Directories() override { SetCurrentDirectoryW(start.c_str()); }

    const std::wstring start = getCurrentDirectory();
    const std::wstring banks = velk::toWide(installation.getPath("Elsewhere"));
    const std::wstring hosts = velk::toWide(installation.getPath("Host's own"));
};

// A host may move its directory on any thread at any time, as a file browser or a project's load does: here while
// the user's presets load in the folder of their bank.
TEST_F(Directories, KeepsOneThatTheHostSetWhileThePresetsLoaded) {
    std::jthread load;
    const ReadGate gate(library->getModule(), banks);
    load = std::jthread([&] {
        ReadGate::admit();
        const host::Instance instance(*library);
    });
    ASSERT_TRUE(ReadGate::waitUntilHeld(1)) << "the load reads in the bank's folder";
    SetCurrentDirectoryW(hosts.c_str());
    ReadGate::release();
    load.join();
    EXPECT_EQ(getCurrentDirectory(), hosts);
}

/// The host's move just after one of the plug-in's, before the plug-in could read the directory back.
struct MoveJustAfter {
    static inline decltype(&SetCurrentDirectoryW) realMove = nullptr;
    static inline std::wstring ours, hosts;
    static inline std::atomic<bool> isWaiting = false;

    static BOOL WINAPI move(const wchar_t* path) {
        const BOOL isMoved = realMove(path);
        if (std::wstring_view(path).starts_with(ours) && isWaiting.exchange(false)) realMove(hosts.c_str());
        return isMoved;
    }
};

TEST_F(Directories, KeepsOneThatTheHostSetJustAfterTheLoadMovedIt) {
    MoveJustAfter::ours = banks;
    MoveJustAfter::hosts = hosts;
    MoveJustAfter::isWaiting = true;
    redirectImport(library->getModule(), "SetCurrentDirectoryW", MoveJustAfter::realMove, &MoveJustAfter::move);
    { const host::Instance instance(*library); }
    EXPECT_FALSE(MoveJustAfter::isWaiting) << "the load moved to the bank's folder";
    EXPECT_EQ(getCurrentDirectory(), hosts);
}

// Two instances start on two host threads, and the host moves its directory between their loads: the second load
// finds the host's new folder, and makes the bank's folder current again on top of it.
TEST_F(Directories, KeepTheHostsLastOneWhenTwoLoadsOverlapItsMove) {
    for (const bool isFirstReleasedFirst : {true, false}) {
        SCOPED_TRACE(isFirstReleasedFirst ? "the first load ended first" : "the second load ended first");
        SetCurrentDirectoryW(start.c_str());
        std::jthread loads[2];
        DWORD threads[2] = {};
        const ReadGate gate(library->getModule(), banks);
        const auto startLoad = [&](int which) {
            loads[which] = std::jthread([&, which] {
                threads[which] = GetCurrentThreadId();
                ReadGate::admit();
                const host::Instance instance(*library);
            });
        };
        startLoad(0);
        ASSERT_TRUE(ReadGate::waitUntilHeld(1)) << "the first load reads in the bank's folder";
        SetCurrentDirectoryW(hosts.c_str());
        startLoad(1);
        ASSERT_TRUE(ReadGate::waitUntilHeld(2)) << "the second load reads there too";

        for (const int which : isFirstReleasedFirst ? std::array{0, 1} : std::array{1, 0}) {
            ReadGate::release(threads[which]);
            loads[which].join();
        }
        EXPECT_EQ(getCurrentDirectory(), hosts);
    }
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
