#pragma once

namespace velk {

enum class LoopMode { Off = 0, UntilRelease = 1, InRelease = 2 };

/// The loop of a sample or a zone, in frames. It may reach beyond the sample.
struct SampleLoop {
    LoopMode mode = LoopMode::Off;
    int start = 0;
    int end = 0;

    bool operator==(const SampleLoop&) const = default;
};

}  // namespace velk
