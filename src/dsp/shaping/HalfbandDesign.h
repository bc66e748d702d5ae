#pragma once

#include <span>

namespace velk {

/// Fills in the allpass coefficients of an elliptic polyphase halfband filter, in ascending order between 0 and 1.
/// `transition` is the width of the transition band as a fraction of the higher sample rate.
void designHalfband(double transition, std::span<float> coefficients);

}  // namespace velk
