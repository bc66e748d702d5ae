#pragma once

#include "core/UniqueHandle.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace velk::test {

/// One test of this program, running in a process of its own that shares the current sandbox: for tests that crash,
/// hang or are killed. Name it DISABLED_..., so that it runs nowhere else. A child still running at the end is killed,
/// and the sandboxes that it nested and could not delete go with it.
class ChildProcess {
public:
    explicit ChildProcess(std::string_view fullTestName);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// The exit code, or nothing when the child is still running after that long (or never started).
    [[nodiscard]] std::optional<unsigned long> waitForExit(std::chrono::milliseconds limit) const;
    /// Whether the child called signalParent() within that time.
    [[nodiscard]] bool waitForSignal(std::chrono::milliseconds limit) const;
    /// Ends the child at once, wherever it is, and returns once it is gone.
    void kill() const;

private:
    UniqueHandle signal_;
    UniqueHandle process_;
};

/// [child] Tells the parent's ChildProcess that the child has reached a point, as it may not otherwise see.
void signalParent();

/// Runs the test in a child and waits for it, killing it after two minutes. The exit code, or nothing when it hung.
[[nodiscard]] std::optional<unsigned long> runInChild(std::string_view fullTestName);

}  // namespace velk::test
