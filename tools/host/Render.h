#pragma once

#include "host/Audio.h"
#include "host/Instance.h"
#include "host/Sound.h"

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

/// Takes a stretch of what render() gives: frames [offset, offset + frames) of the output, and of the input that each
/// belongs to, with as many channels as the plug-in has.
using RenderedBlock =
    std::function<void(const Audio& input, const Audio& output, std::size_t offset, std::size_t frames)>;
/// What render() gives in blocks of the instance's size, for a sound of any length: it holds no more than the
/// plug-in's latency and a block, and hands each block on as it comes. `beforeBlock` is called before each block and
/// once more after the last, and may throw to end the work.
void renderStream(Instance& instance, Sound& input, const RenderedBlock& take,
                  const std::function<void()>& beforeBlock = {});

}  // namespace host
