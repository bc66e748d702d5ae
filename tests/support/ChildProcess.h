#pragma once

#include "core/UniqueHandle.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace velk::test {

/// One test of this program, running in a process of its own that shares the current sandbox: for tests that crash,
/// hang or are killed. Name it DISABLED_..., so that it runs nowhere else. A child still running at the end is killed,
/// and the sandboxes that it nested and could not delete go with it.
///
/// About once in a thousand starts under a full load, Wine ends a new program before it reaches main(), without a
/// word. Such a child never ran, so it is started once more; a fault of the program's own fails twice and is seen.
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
    void start(std::wstring command);
    /// Waits until the child has reached main(), and answers false if it ended first.
    [[nodiscard]] bool reachesMain() const;

    UniqueHandle signal_;
    UniqueHandle started_;
    UniqueHandle process_;
};

/// [child] Tells the parent's ChildProcess that the child has reached a point, as it may not otherwise see.
void signalParent();
/// [child] Tells the parent's ChildProcess that main() has begun. The tests' main() calls it first.
void signalStarted();

/// Runs the test in a child and waits for it, killing it after two minutes. The exit code, or nothing when it hung.
[[nodiscard]] std::optional<unsigned long> runInChild(std::string_view fullTestName);

}  // namespace velk::test
