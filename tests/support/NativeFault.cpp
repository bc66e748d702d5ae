#include "support/NativeFault.h"

#include <atomic>

#include <windows.h>

namespace velk::test {
namespace {

constexpr ULONG kAskLast = 0;

constinit std::atomic<unsigned long> accessViolationExitCode = 0;

LONG CALLBACK exitOnAccessViolation(EXCEPTION_POINTERS* exception) {
    if (exception->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) ExitProcess(accessViolationExitCode);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void exitAtAccessViolation(unsigned long exitCode) {
    accessViolationExitCode = exitCode;
    AddVectoredExceptionHandler(kAskLast, &exitOnAccessViolation);
}

void violateAccess() {
    constexpr SIZE_T kPage = 4096;
    void* const page = VirtualAlloc(nullptr, kPage, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
    *static_cast<volatile int*>(page) = 1;
}

}  // namespace velk::test
