/*
 * Installs a process-wide filter that prints an unhandled exception with its call stack and ends
 * the process with exit code 3.
 */
#include "support/CrashReport.h"

#include <array>
#include <cstdio>
#include <span>
#include <windows.h>

namespace velk::test {
namespace {

LONG WINAPI printCrash(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    const bool trapped = record.ExceptionCode == EXCEPTION_ILLEGAL_INSTRUCTION;
    std::printf("CRASH: exception %08lx%s at %p, called from", record.ExceptionCode,
                trapped ? " (undefined behaviour or a damaged heap block)" : "", record.ExceptionAddress);

    // On the stack, so no heap block is needed here; deeper calls than 32 are cut off.
    std::array<void*, 32> frames{};
    for (void* frame : std::span(frames).first(CaptureStackBackTrace(0, frames.size(), frames.data(), nullptr)))
        std::printf(" %p", frame);
    std::printf("\n");
    // TerminateProcess does not flush the C streams, so buffered output would be lost.
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void reportCrashes() {
    SetUnhandledExceptionFilter(printCrash);
}

}  // namespace velk::test
