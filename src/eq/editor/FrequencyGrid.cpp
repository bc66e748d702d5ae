#include "eq/editor/FrequencyGrid.h"

#include "controls/displays/LogAxis.h"
#include "core/Rounding.h"
#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace ZVK {

using namespace velk;

namespace {

constexpr int kWidestGap = 84;             // pixels between two lines
constexpr int kCrowdedGap = 24;            // pixels; below this only the roundest frequencies are labelled
constexpr int kLabelWidth = 24;            // pixels
constexpr double kPixelsPerTenfold = 500;  // of a decade's width, for each tenfold refinement of the first step

int powerOfTen(double exponent) {
    return roundToInt(std::pow(10.0, std::floor(exponent)));
}

/// Which of the ten steps between two major lines this is; 0 for a major line.
int getDigit(int hertz, int step) {
    return hertz == step ? 0 : hertz / step % 10;
}

std::string makeLabel(int hertz) {
    return hertz < 1000 ? toText(hertz) : toSignificant(hertz / 1000.0, 4) + "k";
}

}  // namespace

std::vector<GridLine> makeFrequencyGrid(FrequencyRange axis, int width) {
    const auto locate = [&](int hertz) {
        return roundToInt(logToLinear(axis, static_cast<float>(hertz), {0.0f, static_cast<float>(width)}));
    };
    int hertz = std::max(powerOfTen(std::log10(axis.minimum)), 1);
    const double pixelsPerDecade = width / std::log10(double{axis.maximum} / axis.minimum);
    int step = std::max(powerOfTen(std::log10(hertz) - std::floor(pixelsPerDecade / kPixelsPerTenfold)), 1);

    std::vector<GridLine> lines;
    int firstFreeX = 0;
    while (static_cast<float>(hertz) < axis.maximum) {
        const int x = locate(hertz);
        const int gap = locate(hertz + step) - x;
        if (gap > kWidestGap) step = std::max(step / 10, 1);
        const int digit = getDigit(hertz, step);
        if (x >= 0) {
            const bool deservesLabel = gap >= kCrowdedGap || digit == 0 || digit == 2 || digit == 5;
            const bool endsAtLine = x + kLabelWidth > width;
            const int labelStart = endsAtLine ? x - kLabelWidth : x;
            const bool labelled = deservesLabel && labelStart >= firstFreeX;
            if (labelled) firstFreeX = labelStart + kLabelWidth;
            lines.push_back({x, hertz, digit == 0, labelled ? makeLabel(hertz) : "", labelled && endsAtLine});
        }
        hertz += step;
        if (digit == 9) step *= 10;
    }
    return lines;
}

}  // namespace ZVK
