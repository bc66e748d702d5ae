#pragma once

#include "core/threads/CriticalSection.h"

#include <atomic>

namespace velk {

/// Keeps audio processing and reconfiguration apart, for hosts that do not suspend before they change the rate or the
/// block size. Only the reconfiguring side ever waits: a block that finds the gate closed is turned away.
class ProcessGate {
public:
    /// A block's way through the gate; converts to whether it was let in. [audio thread]
    class [[nodiscard]] Pass {
    public:
        explicit Pass(ProcessGate& gate);
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass();

        explicit operator bool() const { return gate_ != nullptr; }

    private:
        ProcessGate* gate_ = nullptr;
    };

    /// Waits for the block in progress, then keeps blocks and other threads out until the end of the scope.
    /// Closures may nest. [any thread, between its own blocks]
    class [[nodiscard]] Closure {
    public:
        explicit Closure(ProcessGate& gate);
        Closure(const Closure&) = delete;
        Closure& operator=(const Closure&) = delete;
        ~Closure();

    private:
        ProcessGate& gate_;
        ScopedLock lock_;
    };

private:
    // Each side raises its own flag before it looks at the other's, so at least one of them sees the other.
    std::atomic<bool> processing_ = false;
    std::atomic<int> closures_ = 0;
    CriticalSection closureLock_;
};

}  // namespace velk
