/*
 * Carries a stop request from any thread to the working one, which polls for it and unwinds by
 * exception. One shared object holds the flag, exit code and reason, and a posted message wakes a
 * waiting loop.
 */
#include "host/Stop.h"

#include <atomic>
#include <mutex>

#include <windows.h>

namespace host {
namespace {

constexpr int kInterruptedExitCode = 130;

struct Request {
    std::mutex mutex;
    // Atomic, so that polling takes no lock while no stop is asked for.
    std::atomic<bool> isMade = false;
    int exitCode = 0;
    std::string reason;
};

Request& getRequest() {
    static Request request;
    return request;
}

std::atomic<DWORD> workingThread = 0;

/// [a thread that the system starts for the event]
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    requestStop(kInterruptedExitCode, event == CTRL_C_EVENT ? "stopped by Ctrl-C" : "stopped by Ctrl-Break");
    return TRUE;
}

}  // namespace

void requestStop(int exitCode, const std::string& reason) {
    auto& request = getRequest();
    {
        const std::scoped_lock lock(request.mutex);
        // A second Ctrl-C changes neither code nor reason and posts no message.
        if (request.isMade) return;
        request.exitCode = exitCode;
        request.reason = reason;
        request.isMade = true;
    }
    // A message loop that waits in GetMessage sees the request with this message.
    if (const auto thread = workingThread.load()) PostThreadMessageW(thread, WM_NULL, 0, 0);
}

void throwIfStopRequested() {
    auto& request = getRequest();
    if (!request.isMade) return;
    const std::scoped_lock lock(request.mutex);
    throw Stopped(request.exitCode, request.reason);
}

void clearStopRequest() {
    auto& request = getRequest();
    const std::scoped_lock lock(request.mutex);
    request.isMade = false;
}

void stopOnConsoleEvents() {
    // Set before the handler is installed, so that the first event already finds a thread to wake.
    workingThread = GetCurrentThreadId();
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

}  // namespace host
