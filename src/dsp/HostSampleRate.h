#pragma once

#include <optional>

namespace velk {

class Radio;

/// The sample rate of the plug-in that the radio belongs to, if it belongs to one.
[[nodiscard]] std::optional<int> findHostSampleRate(const Radio& radio);

}  // namespace velk
