#pragma once

#include "host/Audio.h"
#include "host/Instance.h"

#include <functional>
#include <vector>

namespace host {

// Both run the sound through the plug-in in blocks of the given sizes, used in turn, or else of the instance's size.
// An input with fewer channels than the plug-in repeats its last one. The instance keeps its sample rate.

/// What comes out while the input goes in, late by the plug-in's latency.
Audio process(Instance& instance, const Audio& input, const std::vector<int>& blockSizes = {});
/// With the latency taken out: each output frame belongs to the input frame of the same number. `beforeBlock` may throw
/// to end the work.
Audio render(Instance& instance, const Audio& input, const std::vector<int>& blockSizes = {},
             const std::function<void()>& beforeBlock = {});

}  // namespace host
