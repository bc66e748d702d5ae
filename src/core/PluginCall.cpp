#include "core/PluginCall.h"

#include <atomic>
#include <cstdint>
#include <windows.h>

namespace velk {
namespace {

/// A thread's mark: whether it is watched, and how many calls into the plug-in it is in.
constexpr std::uintptr_t kWatched = 1;
constexpr std::uintptr_t kCall = 2;

/// None while no thread is watched, when every thread counts its calls: any may become the watched one.
constinit std::atomic<DWORD> watchedThread = 0;

/// One slot of the threads' storage, taken at the first call and given back when the DLL unloads. A thread's slot
/// starts empty, which is the mark of a thread outside the plug-in.
class Slot {
public:
    Slot() : index_(TlsAlloc()) {}
    ~Slot() {
        if (isValid()) TlsFree(index_);
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    /// Nothing without a slot: the system has none left.
    [[nodiscard]] std::uintptr_t read() const {
        if (!isValid()) return 0;
        const DWORD error = GetLastError();  // Reading a slot clears the last error.
        const auto mark = reinterpret_cast<std::uintptr_t>(TlsGetValue(index_));
        SetLastError(error);
        return mark;
    }
    void write(std::uintptr_t mark) const {
        if (isValid()) TlsSetValue(index_, reinterpret_cast<void*>(mark));
    }

private:
    [[nodiscard]] bool isValid() const { return index_ != TLS_OUT_OF_INDEXES; }

    DWORD index_;
};

const Slot& getSlot() {
    static const Slot slot;
    return slot;
}

bool isWatched(DWORD thread) {
    return thread == watchedThread.load(std::memory_order_relaxed);
}

}  // namespace

PluginCall::PluginCall() : isCounted_(isWatched(0) || isWatched(GetCurrentThreadId())) {
    if (isCounted_) getSlot().write(getSlot().read() + kCall);
}

PluginCall::~PluginCall() {
    if (isCounted_) getSlot().write(getSlot().read() - kCall);
}

void PluginCall::watchCallingThread() {
    getSlot().write(getSlot().read() | kWatched);
    watchedThread = GetCurrentThreadId();
}

void PluginCall::watchNone() {
    watchedThread = 0;
}

bool PluginCall::isWatchedInside() {
    if (!isWatched(GetCurrentThreadId())) return false;
    const std::uintptr_t mark = getSlot().read();
    return (mark & kWatched) != 0 && mark >= kCall;
}

}  // namespace velk
