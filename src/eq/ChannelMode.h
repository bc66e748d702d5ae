#pragma once

namespace ZVK {

enum class ChannelMode {
    Stereo = 0,     ///< The first channel's settings drive both, with one dynamic state and one automatic gain.
    LeftRight = 1,  ///< Each channel has its own settings.
    MidSide = 2,    ///< The first channel's settings work on the sum, the second's on the difference.
};

}  // namespace ZVK
