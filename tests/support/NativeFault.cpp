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

void* getNoAccessPage() {
    constexpr SIZE_T kPage = 4096;
    return VirtualAlloc(nullptr, kPage, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
}

}  // namespace

void exitAtAccessViolation(unsigned long exitCode) {
    accessViolationExitCode = exitCode;
    AddVectoredExceptionHandler(kAskLast, &exitOnAccessViolation);
}

void violateAccess() {
    *static_cast<volatile int*>(getNoAccessPage()) = 1;
}

void callNowhere(bool isNull) {
    using Function = void (*)();
    const volatile Function nowhere = isNull ? nullptr : reinterpret_cast<Function>(getNoAccessPage());
    nowhere();
}

}  // namespace velk::test
