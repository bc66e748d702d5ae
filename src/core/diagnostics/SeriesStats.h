#pragma once

#include <vector>

namespace velk {

/// A window of the most recent values of a series, with their average, their peak and the maxima of their groups.
class SeriesStats {
public:
    /// Holds `groups` x `decimation` values, all zero.
    SeriesStats(unsigned groups, unsigned decimation);

    /// Also clears the values.
    void resize(unsigned groups);
    /// Replaces the oldest value.
    void add(double value);

    [[nodiscard]] double getAverage() const;
    [[nodiscard]] double getPeak() const { return peak_; }
    /// The number of groups.
    [[nodiscard]] unsigned getLength() const;
    /// The largest value of a group, and at least 0. Group 0 is the oldest.
    [[nodiscard]] double getMaximum(unsigned group) const;

private:
    std::vector<double> values_;
    unsigned decimation_;
    std::size_t position_ = 0;  ///< Of the oldest value.
    double sum_ = 0.0;
    double peak_ = 0.0;
    std::size_t peakLife_ = 0;  ///< Values to come until the peak leaves the window.
};

}  // namespace velk
