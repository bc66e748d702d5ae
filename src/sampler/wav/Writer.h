#pragma once

#include "sampler/wav/Chunks.h"

#include <span>
#include <string>

namespace velk::wav {

/// A whole WAV image. Integer formats clip the values to their range.
[[nodiscard]] std::string makeImage(const Chunks& chunks, std::span<const float> interleaved);

}  // namespace velk::wav
