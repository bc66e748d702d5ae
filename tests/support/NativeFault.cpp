/*
 * Raises real access violations in several ways, and can turn such a fault into a chosen exit
 * code. The handler reads that code from a shared atomic, which is set before the handler is
 * registered.
 */
#include "support/NativeFault.h"

#include <atomic>
#include <cstddef>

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
    // Zero puts the handler at the end of the vectored list.
    AddVectoredExceptionHandler(kAskLast, &exitOnAccessViolation);
}

void violateAccess() {
    *static_cast<volatile int*>(getNoAccessPage()) = 1;
}

void callNowhere(bool isNull) {
    using Function = void (*)();
    // Volatile makes the compiler load the pointer and really call it, rather than reason from a
    // known null.
    const volatile Function nowhere = isNull ? nullptr : reinterpret_cast<Function>(getNoAccessPage());
    nowhere();
}

void jumpNowhereFromAStackOfItsOwn() {
    // Room for the system's handling of the fault and for the handlers, which end the process there.
    constexpr SIZE_T kStack = 256 * 1024, kPage = 4096;
    auto* stack = static_cast<std::byte*>(VirtualAlloc(nullptr, kStack + kPage, MEM_RESERVE, PAGE_NOACCESS));
    // The page above stays reserved but uncommitted, so a read or write past the top faults.
    VirtualAlloc(stack, kStack, MEM_COMMIT, PAGE_READWRITE);
    void* const top = stack + kStack;
#ifdef _WIN64
    // The target must sit in a register, since locals are out of reach once the stack pointer has
    // moved.
    asm volatile("mov %0, %%rsp\n\txor %%eax, %%eax\n\tjmp *%%rax" : : "r"(top) : "rax", "memory");
#else
    asm volatile("mov %0, %%esp\n\txor %%eax, %%eax\n\tjmp *%%eax" : : "r"(top) : "eax", "memory");
#endif
    __builtin_unreachable();
}

}  // namespace velk::test
