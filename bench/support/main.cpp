#include "bench/support/Figures.h"
#include "support/Dialogs.h"
#include "support/Sandbox.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

namespace velk::bench {
namespace {

struct Comparison {
    std::string title, numerator, denominator;
    double atMost;
};

struct Figure {
    double value, atMost;
};

std::vector<Comparison>& getComparisons() {
    static std::vector<Comparison> comparisons;
    return comparisons;
}

std::map<std::string, Figure> figures;

/// Keeps each benchmark's fastest repetition: other work on the machine only ever adds time.
class BestTimes : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            const std::string& arguments = run.run_name.args;
            const std::string name = run.run_name.function_name + (arguments.empty() ? "" : '/' + arguments);
            if (run.error_occurred) {
                std::printf("%s failed: %s\n", name.c_str(), run.error_message.c_str());
                failed = true;
                continue;
            }
            const double time = run.real_accumulated_time / static_cast<double>(run.iterations);
            double& best = seconds.try_emplace(name, time).first->second;
            best = std::min(best, time);
        }
    }

    std::map<std::string, double> seconds;
    bool failed = false;
};

/// Answers whether every figure was measured and met its target.
bool printFigures(const std::map<std::string, double>& seconds) {
    for (const auto& [name, time] : seconds) std::printf("  %-68s %12.3f us\n", name.c_str(), time * 1e6);

    bool met = true;
    for (const auto& [title, numerator, denominator, atMost] : getComparisons()) {
        if (seconds.contains(numerator) && seconds.contains(denominator)) {
            report(title, seconds.at(numerator) / seconds.at(denominator), atMost);
        } else {
            std::printf("NOT RUN %s\n", title.c_str());
            met = false;
        }
    }
    for (const auto& [title, figure] : figures) {
        const bool ok = figure.value <= figure.atMost;
        std::printf("%-7s %-64s %10.3f  (at most %g)\n", ok ? "ok" : "MISSED", title.c_str(), figure.value,
                    figure.atMost);
        met &= ok;
    }
    return met;
}

}  // namespace

Ratio::Ratio(std::string title, std::string numerator, std::string denominator, double atMost) {
    getComparisons().push_back({std::move(title), std::move(numerator), std::move(denominator), atMost});
}

void report(const std::string& title, double value, double atMost) {
    Figure& figure = figures.try_emplace(title, Figure{value, atMost}).first->second;
    figure.value = std::max(figure.value, value);
}

}  // namespace velk::bench

int main(int argc, char** argv) {
    // Many short repetitions in mixed order, so that each benchmark meets a quiet moment. Later options win.
    std::string defaults[] = {"--benchmark_repetitions=15", "--benchmark_min_time=0.02",
                              "--benchmark_enable_random_interleaving=true"};
    std::vector<char*> arguments{argv[0]};
    for (std::string& option : defaults) arguments.push_back(option.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

    // Static, so that they outlive what a benchmark keeps in a static of its own, such as a loaded DLL: the sandbox and
    // the dialogs nest, and each must end after those made inside it.
    static const velk::test::Sandbox sandbox;
    static const velk::test::Dialogs dialogs;
    velk::bench::BestTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    return velk::bench::printFigures(times.seconds) && !times.failed ? 0 : 1;
}
