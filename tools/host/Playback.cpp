#include "host/Playback.h"

#include "host/Render.h"

#include <algorithm>
#include <chrono>

namespace host {

Playback::Playback(Instance& instance, std::unique_ptr<Sound> sound)
    : instance_(instance), sound_(std::move(sound)), thread_([this](const std::stop_token& stop) { run(stop); }) {}

void Playback::run(const std::stop_token& stop) {
    try {
        play(stop);
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): getSecondsPlayed() stops growing.
    }
}

void Playback::play(const std::stop_token& stop) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kLongestCatchUp{100};

    const auto length = sound_->getFrameCount();
    const std::size_t blockSize = instance_.getBlockSize();
    const std::chrono::duration<double> period(static_cast<double>(blockSize) / instance_.getSampleRate());
    Audio block{sound_->getSampleRate(), {sound_->getChannelCount(), std::vector<float>(blockSize)}};

    auto due = Clock::now();
    while (length > 0 && !stop.stop_requested()) {
        // A block that the end of the sound cuts goes on from its start.
        for (std::size_t filled = 0; filled < blockSize;) {
            auto count = sound_->read(block, filled, blockSize - filled);
            if (count == 0) {
                sound_->rewind();
                count = sound_->read(block, filled, blockSize - filled);
            }
            // A sound that reads as empty, or that fails, ends the playing; the caller sees that no more is played.
            if (count == 0) return;
            filled += count;
        }
        process(instance_, block);
        secondsPlayed_ = secondsPlayed_ + period.count();

        due = std::max(due, Clock::now() - kLongestCatchUp) + std::chrono::duration_cast<Clock::duration>(period);
        std::this_thread::sleep_until(due);
    }
}

}  // namespace host
