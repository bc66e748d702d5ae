#pragma once

#include "params/MidiMapper.h"

namespace velk {

/// The normalised value that a controller's position, 0..1, gives a parameter.
/// The range mode matters only to a numeric parameter whose range spans zero.
[[nodiscard]] float mapControllerValue(const Parameter& parameter, float position, RangeMode mode, bool inverted);

}  // namespace velk
