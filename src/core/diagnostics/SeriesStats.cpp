/*
 * Keeps the window in a ring buffer where add() overwrites the oldest value and updates sum and
 * peak, so that reading either needs no pass over the values.
 */
#include "core/diagnostics/SeriesStats.h"

#include <algorithm>
#include <utility>

namespace velk {

SeriesStats::SeriesStats(unsigned groups, unsigned decimation) : decimation_(decimation) {
    resize(groups);
}

void SeriesStats::resize(unsigned groups) {
    values_.assign(std::size_t{groups} * decimation_, 0.0);
    position_ = 0;
    sum_ = 0.0;
    peak_ = 0.0;
    peakLife_ = values_.size();
}

void SeriesStats::add(double value) {
    if (values_.empty()) return;
    sum_ -= std::exchange(values_[position_], value);
    sum_ += value;
    position_ = (position_ + 1) % values_.size();

    if (value >= peak_) {
        peak_ = value;
        peakLife_ = values_.size();
    }
    // At a life of 1 every add searches the window afresh, until a value reaches the peak and
    // renews its life.
    if (peakLife_ > 1)
        --peakLife_;
    else
        peak_ = std::ranges::max(values_);
}

double SeriesStats::getAverage() const {
    return values_.empty() ? 0.0 : sum_ / static_cast<double>(values_.size());
}

unsigned SeriesStats::getLength() const {
    return values_.empty() ? 0 : static_cast<unsigned>(values_.size() / decimation_);
}

double SeriesStats::getMaximum(unsigned group) const {
    if (values_.empty()) return 0.0;
    // With 2 groups of 3 and position 4, group 1 starts at 7 and wraps to slots 1, 2 and 3.
    const std::size_t first = position_ + std::size_t{group} * decimation_;
    double maximum = 0.0;
    for (std::size_t i = 0; i < decimation_; ++i) maximum = std::max(maximum, values_[(first + i) % values_.size()]);
    return maximum;
}

}  // namespace velk
