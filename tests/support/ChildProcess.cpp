#include "support/ChildProcess.h"

#include "core/Text.h"
#include "core/UniqueHandle.h"
#include "support/Files.h"

#include <windows.h>

namespace velk::test {

std::optional<unsigned long> runInChild(std::string_view fullTestName) {
    constexpr DWORD kTimeLimit = 120'000;  // Milliseconds.
    std::wstring command = toWide('"' + getProgramPath() + "\" --gtest_also_run_disabled_tests --gtest_brief=1" +
                                  " --gtest_catch_exceptions=0 --gtest_filter=" + std::string(fullTestName));
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child))
        return {};

    const UniqueHandle process(child.hProcess), thread(child.hThread);
    DWORD exitCode = 0;
    if (WaitForSingleObject(process.get(), kTimeLimit) == WAIT_OBJECT_0 && GetExitCodeProcess(process.get(), &exitCode))
        return exitCode;
    TerminateProcess(process.get(), 1);
    return {};
}

}  // namespace velk::test
