#pragma once

#include <vector>

namespace velk {

/// One weight per bin: a hundredth of the sound pressure level, in decibels, that sounds as loud as `phon` (0 to 90)
/// by the contours of ISO 226:2003. The bins span 0 to 22050 Hz, whatever the sample rate.
[[nodiscard]] std::vector<float> getMunsonWeights(float phon, int bins);

}  // namespace velk
