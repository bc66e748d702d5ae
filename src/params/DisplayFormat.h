#pragma once

#include "core/threads/CopyableAtomic.h"

#include <string>

namespace velk {

class Dictionary;

enum class DisplayScaling { Linear = 0, Logarithmic = 1, Exponential = 2, Feedback = 3, Decibels = 4 };
enum class DisplayType { Scalar = 0, Pan = 1, Ratio = 2 };

/// How a numeric parameter shows itself: the curve from its normalised position to display units, and the digits.
class DisplayFormat {
public:
    DisplayFormat(double minimum, double maximum) : minimum_(minimum), maximum_(maximum) {}

    /// Reads a definition's "display" element. An end of the range that it leaves out is the one given here.
    void read(const Dictionary& display, double minimum, double maximum);

    [[nodiscard]] DisplayScaling getScaling() const { return scaling_; }
    [[nodiscard]] double getMinimum() const { return minimum_; }
    [[nodiscard]] double getMaximum() const { return maximum_; }
    void setMinimum(double minimum) { minimum_ = minimum; }
    void setMaximum(double maximum) { maximum_ = maximum; }

    /// The decibel scaling goes by the plain `value`, all others by the position.
    [[nodiscard]] double toDisplay(double normalized, double value) const;
    [[nodiscard]] double toNormalized(double display) const;

    /// "632", "L 35%" or "75/25"; the ratio goes by the position.
    [[nodiscard]] std::string toText(double display, double normalized) const;

private:
    [[nodiscard]] int countDecimals(double display) const;

    CopyableAtomic<double> minimum_;
    CopyableAtomic<double> maximum_;
    DisplayScaling scaling_ = DisplayScaling::Linear;
    DisplayType type_ = DisplayType::Scalar;
    int maxDecimals_ = 2;
    int significantDigits_ = 2;
};

}  // namespace velk
