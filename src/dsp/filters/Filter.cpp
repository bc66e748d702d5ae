/*
 * Clamps before changeDesign() compares, so a further request beyond a limit already reached
 * counts as a repeat.
 */
#include "dsp/filters/Filter.h"

#include <algorithm>

namespace velk {

void Filter::setFrequency(float frequency) {
    changeDesign(frequency_, std::clamp(frequency, kLowestSetting, kHighestSetting));
}

void Filter::setQ(float q) {
    changeDesign(q_, std::clamp(q, kLowestSetting, kHighestSetting));
}

}  // namespace velk
