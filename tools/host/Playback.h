#pragma once

#include "host/Instance.h"
#include "host/Sound.h"

#include <atomic>
#include <memory>
#include <thread>

namespace host {

/// An audio thread that loops a sound through a plug-in at the pace of a sound card, for as long as this object lives.
/// The output is not played. The sound is read as it plays, on that thread, so that a long one need not be in memory.
class Playback {
public:
    Playback(Instance& instance, std::unique_ptr<Sound> sound);
    /// A sound that is in memory already.
    Playback(Instance& instance, Audio sound) : Playback(instance, std::make_unique<AudioSound>(std::move(sound))) {}

    /// [any thread]
    [[nodiscard]] double getSecondsPlayed() const { return secondsPlayed_; }

private:
    void run(const std::stop_token& stop);
    void play(const std::stop_token& stop);

    Instance& instance_;
    std::unique_ptr<Sound> sound_;
    std::atomic<double> secondsPlayed_ = 0.0;
    std::jthread thread_;  ///< Last, so that it stops first.
};

}  // namespace host
