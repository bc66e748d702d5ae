#include "core/PluginCall.h"

#include <windows.h>

namespace velk {
namespace {

/// A thread's mark: whether it is watched, and how many calls into the plug-in it is in since it last left for the
/// host.
constexpr std::uintptr_t kWatched = 1;
constexpr std::uintptr_t kCall = 2;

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
        const DWORD error = GetLastError();  // Reading the slot clears it.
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

}  // namespace

PluginCall::PluginCall(Side side) : saved_(getSlot().read()) {
    getSlot().write(side == Side::Plugin ? saved_ + kCall : saved_ & kWatched);
}

/// Whether the thread was singled out meanwhile is kept.
PluginCall::~PluginCall() {
    getSlot().write((getSlot().read() & kWatched) | (saved_ & ~kWatched));
}

void PluginCall::watchCallingThread() {
    getSlot().write(getSlot().read() | kWatched);
}

bool PluginCall::isWatchedInside() {
    const std::uintptr_t mark = getSlot().read();
    return (mark & kWatched) != 0 && mark >= kCall;
}

}  // namespace velk
