// A host whose second thread makes the process's first call of the window system while its main thread loads the DLL.
// The window system sets itself up under the loader's lock; a DLL whose own imports register window classes as they
// load needs that lock at the same time, and the two threads wait for each other for ever.

#include "core/Text.h"
#include "core/UniqueHandle.h"
#include "eq/hostile/Hostile.h"
#include "support/Imports.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>
#include <windows.h>

namespace ZVK::test {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

constexpr int kRounds = 50;
/// A round takes a fraction of a second, so one that has not ended by then has hung.
constexpr DWORD kRoundLimitMilliseconds = 5000;
constexpr DWORD kLoaded = 0;

enum class Outcome { Loaded, Failed, Hung };

std::wstring getRacingHostPath() {
    const std::string program = getProgramPath();
    return velk::toWide(program.substr(0, program.rfind('\\')) + "\\racing_host.exe");
}

/// One round of the race, in a process of its own.
Outcome race(int seed) {
    std::wstring command = L"\"" + getRacingHostPath() + L"\" \"" + velk::toWide(getStageFolder()) +
                           L"\\Corvane Equalizer.dll\" " + std::to_wstring(seed);
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
        return Outcome::Failed;
    CloseHandle(child.hThread);
    const velk::UniqueHandle process(child.hProcess);
    if (WaitForSingleObject(process.get(), kRoundLimitMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), EXIT_FAILURE);
        WaitForSingleObject(process.get(), INFINITE);
        return Outcome::Hung;
    }
    DWORD exitCode = EXIT_FAILURE;
    GetExitCodeProcess(process.get(), &exitCode);
    return exitCode == kLoaded ? Outcome::Loaded : Outcome::Failed;
}

using Loading = HostileTest;

TEST_F(Loading, TheDllImportsNothingThatRegistersWindowClassesAsItLoads) {
    const std::vector<std::string> imports = getImportedLibraries(library->getModule());
    EXPECT_THAT(imports, Not(Contains("comdlg32.dll")));
    EXPECT_THAT(imports, Not(Contains("comctl32.dll")));
}

TEST_F(Loading, TheDllLoadsWhileAnotherThreadMakesTheProcesssFirstCallOfTheWindowSystem) {
    std::vector<int> hung, failed;
    for (int round = 0; round < kRounds; ++round) {
        Outcome outcome = race(round);
        // Wine now and then ends a new process before it has started; such a round never raced.
        if (outcome == Outcome::Failed) outcome = race(round);
        if (outcome == Outcome::Hung) hung.push_back(round);
        if (outcome == Outcome::Failed) failed.push_back(round);
    }
    EXPECT_THAT(hung, IsEmpty()) << "rounds that hung, of " << kRounds;
    EXPECT_THAT(failed, IsEmpty()) << "rounds in which the DLL did not load, of " << kRounds;
}

}  // namespace
}  // namespace ZVK::test
