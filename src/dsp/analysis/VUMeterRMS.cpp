#include "dsp/analysis/VUMeterRMS.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {

VUMeterRMS::VUMeterRMS(Module* owner) : VUMeter(owner) {
    constexpr int kDefaultMilliseconds = 50;
    setWindowTime(kDefaultMilliseconds);
}

void VUMeterRMS::setWindowTime(int milliseconds) {
    const long length = std::lrint(double{getHostSampleRate()} * milliseconds / 1000);
    squares_.assign(static_cast<std::size_t>(std::max(length, 1L)), 0.0f);
    oldest_ = 0;
    sum_ = 0.0;
}

float VUMeterRMS::accumulate(float /*running*/, float sample) {
    const float square = sample * sample;
    sum_ += double{square} - double{std::exchange(squares_[oldest_], square)};
    if (++oldest_ == squares_.size()) oldest_ = 0;
    // Rounding can leave the sum of a window that has gone silent just below zero.
    return static_cast<float>(std::max(sum_, 0.0) / static_cast<double>(squares_.size()));
}

}  // namespace velk
