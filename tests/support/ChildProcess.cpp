/*
 * Runs one test of this program in a second process, with two events between parent and child
 * whose handle values travel in environment variables. The constructor creates the events and
 * starts the child, a second time if the process ends before it has set the started event. The
 * waits then watch the process together with an event, so that a dead child ends them early. In
 * the child, signalStarted() and signalParent() read the numbers back and set the events.
 */
#include "support/ChildProcess.h"

#include "core/Text.h"
#include "support/Files.h"
#include "support/Sandbox.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace velk::test {
namespace {

/// Hold the numbers of the events that signalParent() and signalStarted() set, which the child inherits.
constexpr auto kSignalVariable = L"VELK_PARENT_SIGNAL";
constexpr auto kStartedVariable = L"VELK_CHILD_STARTED";

// An inherited handle has the same value in the child, so the number is all that the child needs.
std::wstring toNumber(HANDLE event) {
    return std::to_wstring(std::bit_cast<std::uintptr_t>(event));
}

/// Sets the event whose number the variable holds, if the parent left one.
void setInheritedEvent(const wchar_t* variable) {
    std::array<wchar_t, 32> number{};
    // The answer is 0 when the variable is missing, so in a program started by hand this does
    // nothing.
    if (GetEnvironmentVariableW(variable, number.data(), number.size()) != 0)
        SetEvent(std::bit_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(number.data(), nullptr, 10))));
}

DWORD toMilliseconds(std::chrono::milliseconds time) {
    return static_cast<DWORD>(time.count());
}

}  // namespace

ChildProcess::ChildProcess(std::string_view fullTestName) {
    SECURITY_ATTRIBUTES inherited{.nLength = sizeof inherited, .bInheritHandle = TRUE};
    // Manual reset: once set, an event stays set, so a wait that begins later still sees it.
    signal_.reset(CreateEventW(&inherited, TRUE, FALSE, nullptr));
    started_.reset(CreateEventW(&inherited, TRUE, FALSE, nullptr));
    // The path is quoted because it may hold spaces. Without the first flag the filter would find
    // the DISABLED_ test but not run it; with exceptions uncaught by the framework, a crash ends
    // the process.
    const std::wstring command = toWide('"' + getProgramPath() + "\" --gtest_also_run_disabled_tests --gtest_brief=1" +
                                        " --gtest_catch_exceptions=0 --gtest_filter=" + std::string(fullTestName));
    start(command);
    if (process_ && !reachesMain()) {
        std::fprintf(stderr, "%s ended before its main() without a word; starting it once more\n",
                     std::string(fullTestName).c_str());
        start(command);
    }
}

// By value, since CreateProcessW may write into the command line it is given.
void ChildProcess::start(std::wstring command) {
    // Set for the child only: the variables are inherited when the process starts.
    SetEnvironmentVariableW(kSignalVariable, toNumber(signal_.get()).c_str());
    SetEnvironmentVariableW(kStartedVariable, toNumber(started_.get()).c_str());
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION child{};
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    // Null removes the variables from this process again, so that a program started in another way
    // does not inherit them.
    SetEnvironmentVariableW(kSignalVariable, nullptr);
    SetEnvironmentVariableW(kStartedVariable, nullptr);
    process_.reset(started ? child.hProcess : nullptr);
    if (started) CloseHandle(child.hThread);
}

bool ChildProcess::reachesMain() const {
    // A child that hangs before main() is left to the test's own limits.
    constexpr std::chrono::minutes kStartLimit{1};
    // When both are set, the lower index is reported, so a child that got to main() and has
    // already ended counts as started. So does one that runs into the limit.
    const std::array<HANDLE, 2> events{started_.get(), process_.get()};
    return WaitForMultipleObjects(events.size(), events.data(), FALSE, toMilliseconds(kStartLimit)) !=
           WAIT_OBJECT_0 + 1;
}

ChildProcess::~ChildProcess() {
    if (!process_) return;
    // kill() returns only once the process is gone, so its files are closed before the leftovers
    // are removed. The open handle keeps the process id from being reused until then.
    if (!waitForExit(std::chrono::milliseconds(0))) kill();
    Sandbox::removeLeftovers(GetProcessId(process_.get()));
}

std::optional<unsigned long> ChildProcess::waitForExit(std::chrono::milliseconds limit) const {
    DWORD exitCode = 0;
    // The exit code means something only after the wait has succeeded; a running process would
    // yield STILL_ACTIVE, 259.
    if (process_ && WaitForSingleObject(process_.get(), toMilliseconds(limit)) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process_.get(), &exitCode))
        return exitCode;
    return {};
}

bool ChildProcess::waitForSignal(std::chrono::milliseconds limit) const {
    const std::array<HANDLE, 2> events{signal_.get(), process_.get()};
    return process_ &&
           WaitForMultipleObjects(events.size(), events.data(), FALSE, toMilliseconds(limit)) == WAIT_OBJECT_0;
}

void ChildProcess::kill() const {
    if (!process_) return;
    TerminateProcess(process_.get(), EXIT_FAILURE);
    // TerminateProcess only starts the ending, and returns before it is complete.
    WaitForSingleObject(process_.get(), INFINITE);
}

void signalParent() {
    setInheritedEvent(kSignalVariable);
}

void signalStarted() {
    setInheritedEvent(kStartedVariable);
    // A program that this one starts in turn must not set an event of its own by that number.
    SetEnvironmentVariableW(kStartedVariable, nullptr);
}

std::optional<unsigned long> runInChild(std::string_view fullTestName) {
    constexpr std::chrono::minutes kTimeLimit{2};
    const ChildProcess child(fullTestName);
    // The result is made before `child` is destroyed, so a hanging test gives nothing and is
    // killed afterwards.
    return child.waitForExit(kTimeLimit);
}

}  // namespace velk::test
