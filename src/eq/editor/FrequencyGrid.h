#pragma once

#include "dsp/bands/BandSettings.h"

#include <string>
#include <vector>

namespace ZVK {

struct GridLine {
    int x = 0;
    int hertz = 0;
    bool major = false;
    std::string label;             ///< Empty where there is no room for one.
    bool labelEndsAtLine = false;  ///< Near the right edge the label stands before its line, not after it.
};

/// The vertical lines for a logarithmic axis whose ends lie at x = 0 and x = `width`: round frequencies, in finer steps
/// the further the axis is zoomed in.
[[nodiscard]] std::vector<GridLine> makeFrequencyGrid(velk::FrequencyRange axis, int width);

}  // namespace ZVK
