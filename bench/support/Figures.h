#pragma once

#include <string>

// What a benchmark program claims. Speed is always a ratio of two benchmarks of the same run, so it holds on any
// machine. The figures are printed against their targets at the end, and a miss fails the program.
namespace velk::bench {

/// Declare one at namespace scope: `const Ratio frameCost{"frame / bare transforms", "frame", "transforms", 1.3};`
/// The benchmarks go by the names that Google Benchmark prints, as in "broadcast/64".
struct Ratio {
    Ratio(std::string title, std::string numerator, std::string denominator, double atMost);
};

/// A figure that a benchmark has counted or worked out itself. Of several under one title, the largest counts.
void report(const std::string& title, double value, double atMost);

}  // namespace velk::bench
