#pragma once

#include <optional>
#include <string_view>

namespace velk::test {

/// Runs one test of this program in a process of its own, which shares the current sandbox: for tests that crash.
/// Name it DISABLED_..., so that it runs nowhere else. Answers the exit code, or nothing when the child hung.
[[nodiscard]] std::optional<unsigned long> runInChild(std::string_view fullTestName);

}  // namespace velk::test
