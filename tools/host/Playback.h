#pragma once

#include "host/Audio.h"
#include "host/Instance.h"

#include <atomic>
#include <thread>

namespace host {

/// An audio thread that loops a sound through a plug-in at the pace of a sound card, for as long as this object lives.
/// The output is not played.
class Playback {
public:
    Playback(Instance& instance, Audio sound);

    /// [any thread]
    [[nodiscard]] double getSecondsPlayed() const { return secondsPlayed_; }

private:
    void run(const std::stop_token& stop);

    Instance& instance_;
    Audio sound_;
    std::atomic<double> secondsPlayed_ = 0.0;
    std::jthread thread_;  ///< Last, so that it stops first.
};

}  // namespace host
