#include "host/Playback.h"

#include "host/Render.h"

#include <algorithm>
#include <chrono>

namespace host {

Playback::Playback(Instance& instance, Audio sound)
    : instance_(instance), sound_(std::move(sound)), thread_([this](const std::stop_token& stop) { run(stop); }) {}

void Playback::run(const std::stop_token& stop) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kLongestCatchUp{100};

    const auto length = sound_.getFrameCount();
    const std::size_t blockSize = instance_.getBlockSize();
    const std::chrono::duration<double> period(static_cast<double>(blockSize) / instance_.getSampleRate());
    Audio block{sound_.sampleRate, {sound_.channels.size(), std::vector<float>(blockSize)}};

    auto due = Clock::now();
    for (std::size_t position = 0; length > 0 && !stop.stop_requested(); position = (position + blockSize) % length) {
        for (std::size_t channel = 0; channel < block.channels.size(); ++channel)
            for (std::size_t i = 0; i < blockSize; ++i)
                block.channels[channel][i] = sound_.channels[channel][(position + i) % length];
        process(instance_, block);
        secondsPlayed_ = secondsPlayed_ + period.count();

        due = std::max(due, Clock::now() - kLongestCatchUp) + std::chrono::duration_cast<Clock::duration>(period);
        std::this_thread::sleep_until(due);
    }
}

}  // namespace host
