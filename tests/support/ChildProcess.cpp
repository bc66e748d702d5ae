#include "support/ChildProcess.h"

#include "core/Text.h"
#include "support/Files.h"
#include "support/Sandbox.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace velk::test {
namespace {

/// Holds the number of the event that signalParent() sets, which the child inherits.
constexpr auto kSignalVariable = L"VELK_PARENT_SIGNAL";

DWORD toMilliseconds(std::chrono::milliseconds time) {
    return static_cast<DWORD>(time.count());
}

}  // namespace

ChildProcess::ChildProcess(std::string_view fullTestName) {
    SECURITY_ATTRIBUTES inherited{.nLength = sizeof inherited, .bInheritHandle = TRUE};
    signal_.reset(CreateEventW(&inherited, TRUE, FALSE, nullptr));
    std::wstring command = toWide('"' + getProgramPath() + "\" --gtest_also_run_disabled_tests --gtest_brief=1" +
                                  " --gtest_catch_exceptions=0 --gtest_filter=" + std::string(fullTestName));
    // Set for the child only: the variable is inherited when the process starts.
    SetEnvironmentVariableW(kSignalVariable, std::to_wstring(std::bit_cast<std::uintptr_t>(signal_.get())).c_str());
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION child{};
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(kSignalVariable, nullptr);
    if (!started) return;
    process_.reset(child.hProcess);
    CloseHandle(child.hThread);
}

ChildProcess::~ChildProcess() {
    if (!process_) return;
    if (!waitForExit(std::chrono::milliseconds(0))) kill();
    Sandbox::removeLeftovers(GetProcessId(process_.get()));
}

std::optional<unsigned long> ChildProcess::waitForExit(std::chrono::milliseconds limit) const {
    DWORD exitCode = 0;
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
    WaitForSingleObject(process_.get(), INFINITE);
}

void signalParent() {
    std::array<wchar_t, 32> number{};
    if (GetEnvironmentVariableW(kSignalVariable, number.data(), number.size()) != 0)
        SetEvent(std::bit_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(number.data(), nullptr, 10))));
}

std::optional<unsigned long> runInChild(std::string_view fullTestName) {
    constexpr std::chrono::minutes kTimeLimit{2};
    const ChildProcess child(fullTestName);
    return child.waitForExit(kTimeLimit);
}

}  // namespace velk::test
