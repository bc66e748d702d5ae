#include "plugin/ProcessGate.h"

#include "core/System.h"

namespace velk {

ProcessGate::Pass::Pass(ProcessGate& gate) {
    if (gate.processing_.exchange(true)) return;
    if (gate.closures_ == 0) {
        gate_ = &gate;
    } else {
        gate.processing_.store(false, std::memory_order_release);
    }
}

// Leaving needs no full barrier: a closer that sees the flag down must see the block's work done, and no more.
ProcessGate::Pass::~Pass() {
    if (gate_) gate_->processing_.store(false, std::memory_order_release);
}

ProcessGate::Closure::Closure(ProcessGate& gate) : gate_(gate), lock_(gate.closureLock_) {
    ++gate_.closures_;
    while (gate_.processing_) System::sleep(1);
}

ProcessGate::Closure::~Closure() {
    --gate_.closures_;
}

}  // namespace velk
