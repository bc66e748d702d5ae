/*
 * Times broadcasts to 16, 128 and 1024 listeners, counts the heap allocations made meanwhile, and
 * claims that a delivery costs about the same however many listen.
 */
#include "bench/support/Figures.h"
#include "core/bus/ParameterMessage.h"
#include "core/bus/Radio.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace velk::bench {
namespace {

/// Each iteration makes the same number of deliveries, so a cost that is linear in the listeners gives equal times.
void deliver(benchmark::State& state) {
    constexpr int kDeliveries = 4096;
    Radio station;
    std::vector<Radio> listeners(static_cast<std::size_t>(state.range()));
    // The vector has its final size before the first listener tunes in, so none of them moves
    // afterwards.
    for (Radio& listener : listeners) listener.tuneIn(&station);

    int allocations = 0;
    for (auto _ : state) {
        const test::AllocationCounter heap;
        // One broadcast counts as a delivery to each listener: 256 broadcasts to 16 or 4 to 1024
        // both make 4096. A count that does not divide 4096 would overshoot.
        for (int done = 0; done < kDeliveries; done += static_cast<int>(listeners.size())) {
            station.broadcast(ParameterMessage(&station, ParameterCode::ValueChanged, "DynamicEQThreshold", 0, 1.0f,
                                               1.0f, Source::Host));
        }
        allocations += heap.getCount();
    }
    report("allocations while broadcasting", allocations, 0);
}
BENCHMARK(deliver)->Arg(16)->Arg(128)->Arg(1024);

const Ratio some{"a delivery among 128 listeners / among 16", "deliver/128", "deliver/16", 1.25};
const Ratio many{"a delivery among 1024 listeners / among 16", "deliver/1024", "deliver/16", 1.25};

}  // namespace
}  // namespace velk::bench
