#pragma once

#include "core/LibraryHold.h"

#include <atomic>
#include <functional>
#include <memory>

namespace velk {

/// Puts off the end of an instance that the host closes while it is still at work: from inside a callback, from the
/// message loop of a menu or a box, or on another thread than that of its open editor. [any thread]
class Lifeline {
public:
    /// The instance lives as long as this does. Takes no lock and allocates nothing.
    class [[nodiscard]] Hold {
    public:
        /// Null holds nothing.
        explicit Hold(Lifeline* lifeline);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        Lifeline* lifeline_;
    };

    /// `end` may destroy the lifeline.
    explicit Lifeline(std::function<void()> end);

    /// Runs `end` at once, or else when the last hold goes, on that hold's thread. Call it once.
    void cut();

private:
    void letGo();

    std::function<void()> end_;
    std::atomic<int> holds_ = 1;  ///< One is the host's, until the cut.
    std::unique_ptr<LibraryHold> library_;
};

}  // namespace velk
