// A plug-in is a guest in its host's process: what it takes there, it gives back.

#include "core/Text.h"
#include "core/UniqueHandle.h"
#include "eq/hostile/Hostile.h"
#include "support/Handles.h"
#include "support/Imports.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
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

// Relative paths of the host resolve there, and the plug-in never moves it, also not while it loads a file of presets,
// at its start from its own folder and here from the user's: named as usual, relatively, and in the long form.
TEST_F(Guest, LeavesTheHostsCurrentDirectoryWhereItIs) {
    const std::string bank = readFile(getStageFolder() + "\\Resources\\Factory Presets.xml");
    const std::string mine = installation.write("Elsewhere/Mine.xml", velk::replaceAll(bank, R"("Init")", R"("Mine")"));
    const std::wstring start = getCurrentDirectory();
    const std::wstring hosts = velk::toWide(installation.getPath("Host's own"));
    CreateDirectoryW(hosts.c_str(), nullptr);
    SetCurrentDirectoryW(hosts.c_str());
    for (const std::string& path : {mine, std::string("..\\Elsewhere\\Mine.xml"), "\\\\?\\" + mine}) {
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
    SetCurrentDirectoryW(start.c_str());
}

/// Whether the file lies in the folder or below it.
bool liesIn(HANDLE file, std::wstring_view folder) {
    constexpr std::wstring_view kLongForm = L"\\\\?\\";
    std::wstring path(SHRT_MAX, L'\0');
    path.resize(GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED));
    if (path.starts_with(kLongForm)) path.erase(0, kLongForm.size());
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == L'\\';
}

/// Holds each thread that it admits in the plug-ins' first read of a file in `folder`, such as a bank of presets, until
/// the test lets it go. Through each plug-in's import of ReadFile, which is the same function for all. Its state is the
/// process's, so that a thread that it lets go at its end finds it still there: the threads end after it.
class ReadGate {
public:
    ReadGate(std::vector<HMODULE> plugins, std::wstring folder) : plugins_(std::move(plugins)) {
        const std::scoped_lock lock(mutex_);
        folder_ = std::move(folder);
        threads_.clear();
        for (const HMODULE plugin : plugins_) redirectImport(plugin, "ReadFile", realRead_, &readHeld);
    }
    ~ReadGate() {
        release();
        decltype(&ReadFile) replaced = nullptr;
        for (const HMODULE plugin : plugins_) redirectImport(plugin, "ReadFile", replaced, realRead_);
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

    static void hold(HANDLE file) {
        std::unique_lock lock(mutex_);
        const auto thread = threads_.find(GetCurrentThreadId());
        if (thread == threads_.end() || thread->second != Stage::Admitted || !liesIn(file, folder_)) return;
        thread->second = Stage::Held;
        changed_.notify_all();
        changed_.wait(lock, [&] { return thread->second == Stage::Released; });
    }

    static BOOL WINAPI readHeld(HANDLE file, void* bytes, DWORD size, DWORD* count, OVERLAPPED* overlapped) {
        hold(file);
        return realRead_(file, bytes, size, count, overlapped);
    }

    std::vector<HMODULE> plugins_;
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
        const std::string mine =
            installation.write("Elsewhere/Mine.xml", velk::replaceAll(bank, R"("Init")", R"("Mine")"));
        installation.openPreferences(velk::Preferences::Root::User).setString("DefaultPresets", mine);
        for (const std::wstring& folder : hosts) CreateDirectoryW(folder.c_str(), nullptr);
    }
    ~Directories() override { SetCurrentDirectoryW(start.c_str()); }

    const std::wstring start = getCurrentDirectory();
    const std::wstring banks = velk::toWide(installation.getPath("Elsewhere"));
    const std::array<std::wstring, 4> hosts{
        velk::toWide(installation.getPath("Host's own")), velk::toWide(installation.getPath("Host's second")),
        velk::toWide(installation.getPath("Host's third")), velk::toWide(installation.getPath("Host's last"))};
};

/// Counts the plug-in's moves of the current directory, on every thread.
struct CountedMoves {
    static inline decltype(&SetCurrentDirectoryW) realMove = nullptr;
    static inline std::atomic<int> count = 0;

    static BOOL WINAPI move(const wchar_t* path) {
        ++count;
        return realMove(path);
    }
};

// The directory is the whole process's, and the host's: the plug-in moves it neither as it starts and loads the user's
// bank nor as it takes a bank or a program from the host, on whichever thread.
TEST_F(Directories, AreNeverMovedAsInstancesStartLoadOrTakeChunks) {
    CountedMoves::count = 0;
    redirectImport(library->getModule(), "SetCurrentDirectoryW", CountedMoves::realMove, &CountedMoves::move);
    {
        host::Instance instance(*library);
        EXPECT_EQ(instance.getProgramName(), "Mine") << "the user's presets were loaded";
        const std::string bank = instance.getChunk(host::Chunk::Bank);
        const std::string program = instance.getChunk(host::Chunk::Program);
        EXPECT_TRUE(instance.setChunk(host::Chunk::Bank, bank));
        EXPECT_TRUE(instance.setChunk(host::Chunk::Program, program));
        std::jthread([&] {
            host::Instance other(*library);
            EXPECT_TRUE(other.setChunk(host::Chunk::Bank, bank));
            EXPECT_TRUE(other.setChunk(host::Chunk::Program, program));
        }).join();
    }
    EXPECT_EQ(CountedMoves::count, 0);
    EXPECT_EQ(getCurrentDirectory(), start);
}

// A host may move its directory on any thread at any time, as a file browser or a project's load does: here while
// the user's presets load in the folder of their bank.
TEST_F(Directories, KeepsOneThatTheHostSetWhileThePresetsLoaded) {
    std::jthread load;
    const ReadGate gate({library->getModule()}, banks);
    load = std::jthread([&] {
        ReadGate::admit();
        const host::Instance instance(*library);
    });
    ASSERT_TRUE(ReadGate::waitUntilHeld(1)) << "the load reads in the bank's folder";
    SetCurrentDirectoryW(hosts[0].c_str());
    ReadGate::release();
    load.join();
    EXPECT_EQ(getCurrentDirectory(), hosts[0]);
}

// Three instances start on host threads, the last from a second copy of the DLL, as a host that finds the plug-in in
// two folders has. Each is held while it reads the user's bank, and the host moves its directory before each start
// and while all are held. Let go in every order, they leave the host's last folder.
TEST_F(Directories, KeepTheHostsLastOneWhileThreeLoadsOverlapItsMoves) {
    const std::string copy = installation.getPath("Copy/Corvane Equalizer.dll");
    CreateDirectoryW(velk::toWide(installation.getPath("Copy")).c_str(), nullptr);
    ASSERT_TRUE(CopyFileW(velk::toWide(getStageFolder() + "\\Corvane Equalizer.dll").c_str(),
                          velk::toWide(copy).c_str(), TRUE));
    const host::PluginLibrary second(copy);
    std::array order{0, 1, 2};
    do {
        SCOPED_TRACE(testing::Message() << "let go in the order " << order[0] << order[1] << order[2]);
        SetCurrentDirectoryW(start.c_str());
        std::jthread loads[3];
        DWORD threads[3] = {};
        const ReadGate gate({library->getModule(), second.getModule()}, banks);
        for (const int which : {0, 1, 2}) {
            SetCurrentDirectoryW(hosts[which].c_str());
            loads[which] = std::jthread([&, which] {
                threads[which] = GetCurrentThreadId();
                ReadGate::admit();
                const host::Instance instance(which == 2 ? second : *library);
            });
            ASSERT_TRUE(ReadGate::waitUntilHeld(which + 1)) << "load " << which << " reads the bank";
        }
        SetCurrentDirectoryW(hosts[3].c_str());
        for (const int which : order) {
            ReadGate::release(threads[which]);
            loads[which].join();
        }
        EXPECT_EQ(getCurrentDirectory(), hosts[3]);
    } while (std::ranges::next_permutation(order).found);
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
