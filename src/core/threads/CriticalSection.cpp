/*
 * Wraps the system's re-entrant lock and counts its nesting, so that actions queued by defer() run
 * once the outermost leave() has released it.
 */
#include "core/threads/CriticalSection.h"

#include "core/Guarded.h"

#include <utility>
#include <windows.h>

namespace velk {
namespace {

CRITICAL_SECTION* asNative(std::byte* storage) {
    return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

}  // namespace

CriticalSection::CriticalSection() {
    static_assert(sizeof native_ == sizeof(CRITICAL_SECTION));
    InitializeCriticalSection(asNative(native_));
}

CriticalSection::~CriticalSection() {
    DeleteCriticalSection(asNative(native_));
}

void CriticalSection::enter() {
    EnterCriticalSection(asNative(native_));
    ++depth_;
}

bool CriticalSection::tryEnter() {
    if (!TryEnterCriticalSection(asNative(native_))) return false;
    ++depth_;
    return true;
}

void CriticalSection::leave() {
    std::vector<std::function<void()>> due;
    // The lock guards both depth and queue, so they are settled before the release; going from
    // depth 2 to 1 leaves the queue alone.
    if (--depth_ == 0) due.swap(deferred_);
    LeaveCriticalSection(asNative(native_));
    for (auto& action : due) runGuarded("deferred action", action);
}

void CriticalSection::defer(std::function<void()> action) {
    // With no outer hold, the end of this scope runs the action.
    const ScopedLock hold(*this);
    deferred_.push_back(std::move(action));
}

}  // namespace velk
