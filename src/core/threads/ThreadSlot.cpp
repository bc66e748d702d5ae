/*
 * Wraps one thread-local storage index. TlsAlloc reports failure with the same value as kClosed,
 * so a failed open() leaves the slot closed.
 */
#include "core/threads/ThreadSlot.h"

#include <utility>
#include <windows.h>

namespace velk {

static_assert(TLS_OUT_OF_INDEXES == 0xFFFFFFFF);

void ThreadSlot::open() {
    if (!isOpen()) index_ = TlsAlloc();
}

void ThreadSlot::close() {
    // A second close() finds kClosed and frees nothing.
    if (isOpen()) TlsFree(std::exchange(index_, kClosed));
}

void* ThreadSlot::get() const {
    if (!isOpen()) return nullptr;
    const DWORD error = GetLastError();
    void* value = TlsGetValue(index_);
    SetLastError(error);
    return value;
}

void ThreadSlot::set(void* value) const {
    if (isOpen()) TlsSetValue(index_, value);
}

}  // namespace velk
