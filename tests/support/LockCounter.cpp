/*
 * Replaces this program's imports of the two lock functions with wrappers that count calls from
 * one watched thread and then pass them on.
 */
#include "support/LockCounter.h"

#include "support/Imports.h"

#include <atomic>
#include <windows.h>

namespace velk::test {
namespace {

std::atomic<DWORD> watchedThread = 0;
int count = 0;
decltype(&EnterCriticalSection) realEnter = nullptr;
decltype(&TryEnterCriticalSection) realTryEnter = nullptr;

void WINAPI countedEnter(CRITICAL_SECTION* section) {
    if (GetCurrentThreadId() == watchedThread) ++count;
    realEnter(section);
}

BOOL WINAPI countedTryEnter(CRITICAL_SECTION* section) {
    if (GetCurrentThreadId() == watchedThread) ++count;
    return realTryEnter(section);
}

}  // namespace

LockCounter::LockCounter() {
    // Redirected once per process: a second time would store the wrapper as the real function, and
    // it would call itself forever.
    if (!realEnter) {
        redirectImport(GetModuleHandleW(nullptr), "EnterCriticalSection", realEnter, countedEnter);
        redirectImport(GetModuleHandleW(nullptr), "TryEnterCriticalSection", realTryEnter, countedTryEnter);
    }
    count = 0;
    watchedThread = GetCurrentThreadId();
}

LockCounter::~LockCounter() {
    // No thread has the id zero, so the wrappers stay but stop counting.
    watchedThread = 0;
}

int LockCounter::getCount() const {
    return count;
}

}  // namespace velk::test
