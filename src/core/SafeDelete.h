#pragma once

#include "core/Log.h"

#include <atomic>
#include <cstdint>

namespace velk {

/// [any thread] Deletes the object that `owner` points to and leaves null. Of two threads that try at once, only one
/// deletes; a pointer that changes under the call is logged and left alone.
template <class T> void safeDelete(std::atomic<T*>& owner) {
    T* object = owner.load();
    if (!object) return;
    if (owner.compare_exchange_strong(object, nullptr))
        delete object;
    else
        logLine(LogLevel::Error, "failed to delete object 0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(object)));
}

}  // namespace velk
