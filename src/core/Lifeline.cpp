#include "core/Lifeline.h"

#include "core/Guarded.h"

#include <utility>

namespace velk {

Lifeline::Hold::Hold(Lifeline* lifeline) : lifeline_(lifeline) {
    if (lifeline_) ++lifeline_->holds_;
}

Lifeline::Hold::~Hold() {
    if (lifeline_) lifeline_->letGo();
}

Lifeline::Lifeline(std::function<void()> end) : end_(std::move(end)) {}

void Lifeline::cut() {
    // The host takes the instance for gone, and may free the DLL next.
    if (holds_ > 1) library_ = std::make_unique<LibraryHold>();
    letGo();
}

void Lifeline::letGo() {
    if (--holds_ > 0) return;
    holds_ = 1;  // A hold that comes and goes during the end must not start another.
    const auto library = std::move(library_);
    const auto end = std::move(end_);
    runGuarded("closing the instance", end);
}

}  // namespace velk
