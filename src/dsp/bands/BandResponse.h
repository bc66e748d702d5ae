#pragma once

#include "dsp/bands/BandSettings.h"

#include <span>

// The response of one band at n >= 3 points. These functions are pure and allocate nothing, so any thread may call
// them at any time.
namespace velk {

enum class ResponseAxis {
    Bins = 0,         ///< Point i lies at i / n of the range's maximum.
    Logarithmic = 1,  ///< From the range's minimum to its maximum, in equal ratios.
};

enum class ResponseForm {
    Processing = 0,  ///< A bell is averaged over each bin and reaches exactly its gain at its highest point.
    Display = 1,     ///< The plain value at each point.
};

struct ResponseGrid {
    FrequencyRange range;
    ResponseAxis axis = ResponseAxis::Bins;
    ResponseForm form = ResponseForm::Processing;
};

/// Q as the character bends it: unchanged at half of the gain range, lower below that and higher above.
[[nodiscard]] float getEffectiveWidth(const BandSettings& band);

/// Linear factors, always positive and finite. A range that runs backwards gives 1 everywhere.
void computeMagnitudeResponse(const BandSettings& band, const ResponseGrid& grid, std::span<float> out);

/// Radians. The phase follows the slope of a band twice as wide, and peaks at one radian for each 18 dB of gain.
void computePhaseResponse(const BandSettings& band, const ResponseGrid& grid, std::span<float> out);

}  // namespace velk
