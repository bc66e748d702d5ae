/*
 * Loads WAV files of 262144 and 4194304 frames, and claims that the time grows linearly with the
 * length and that peak memory stays within a limit.
 */
#include "bench/support/Figures.h"
#include "storage/File.h"
#include "support/AllocationCounter.h"
#include "support/Samples.h"
#include "support/Sandbox.h"

#include <benchmark/benchmark.h>

namespace velk::bench {
namespace {

/// Each iteration loads the same number of frames, so a cost that is linear in a file's length gives equal times.
void loadWav(benchmark::State& state) {
    constexpr std::size_t kFramesInAll = 1 << 22;
    constexpr std::size_t kStereo24Bits = 6;
    const auto frames = static_cast<std::size_t>(state.range());
    const test::Sandbox box;
    // 24-bit stereo takes 2 * 3 = 6 bytes a frame.
    const std::string data = test::makeChunk("data", std::string(frames * kStereo24Bits, 'x'));
    const File file(box.write("a.wav", test::makeWav(test::makeFormatChunk(1, 2, 24) + data)));

    for (auto _ : state) {
        const test::AllocationCounter heap;
        // The short file is loaded 16 times and the long one once, 4194304 frames either way.
        for (std::size_t done = 0; done < kFramesInAll; done += frames)
            if (!Sample::createFromFile(nullptr, file, true)) return state.SkipWithError("the file does not load");
        // The decoded size counts one float, 4 bytes, for each frame, so the limit of 3 allows 12
        // bytes a frame at the peak.
        report("peak memory while loading a WAV file / its decoded size",
               static_cast<double>(heap.getPeakBytes()) / static_cast<double>(frames * sizeof(float)), 3);
    }
}
BENCHMARK(loadWav)->Arg(1 << 18)->Arg(1 << 22);

const Ratio linear{"a frame of a long WAV file / of one 16 times shorter", "loadWav/4194304", "loadWav/262144", 1.25};

}  // namespace
}  // namespace velk::bench
