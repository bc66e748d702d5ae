/*
 * Copies an in-memory sound into the caller's blocks, stretch by stretch.
 */
#include "host/Sound.h"

#include <algorithm>

namespace host {

std::size_t AudioSound::read(Audio& block, std::size_t offset, std::size_t frames) {
    // At frame 96 of 100, a request for 10 gets 4 and the next gets 0.
    const auto count = std::min(frames, audio_.getFrameCount() - position_);
    for (std::size_t channel = 0; channel < audio_.channels.size(); ++channel) {
        const auto start = audio_.channels[channel].begin() + static_cast<std::ptrdiff_t>(position_);
        std::copy(start, start + static_cast<std::ptrdiff_t>(count), block.channels[channel].begin() + offset);
    }
    position_ += count;
    return count;
}

}  // namespace host
