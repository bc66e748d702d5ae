/*
 * Converts between a parameter's normalised position and the number shown for it, and turns that
 * number into text. The range, curve and digits come from a definition. Here toNormalized undoes
 * toDisplay for each curve, so a change to one needs the matching change in the other. The text is
 * made from a display value that has already been converted.
 */
#include "params/DisplayFormat.h"

#include "core/Text.h"
#include "params/Keyword.h"
#include "storage/Dictionary.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr Keyword<DisplayScaling> kScalings[] = {{"linear", DisplayScaling::Linear},
                                                 {"logarithmic", DisplayScaling::Logarithmic},
                                                 {"exponential", DisplayScaling::Exponential},
                                                 {"feedback", DisplayScaling::Feedback},
                                                 {"dB", DisplayScaling::Decibels}};

constexpr Keyword<DisplayType> kTypes[] = {
    {"scalar", DisplayType::Scalar}, {"pan", DisplayType::Pan}, {"ratio", DisplayType::Ratio}};

// Sets how strongly the exponential curve bends. With 32, half of the travel already covers about
// 81% of the range: log(16.5) / log(32) = 0.81.
constexpr double kExponentialBase = 32.0;

/// The decibel scaling shows a gain of 0..2, with unity in the middle, at this many units to a doubling.
constexpr double kUnitsPerDoubling = 12.0;
constexpr double kUnityPosition = 0.5;

std::string toWholeNumber(double value) {
    // In the default rounding mode halves go to the even neighbour, so 62.5 becomes 62.
    return toFixed(std::nearbyint(value) + 0.0, 0);  // Adding zero turns -0 into 0.
}

}  // namespace

void DisplayFormat::read(const Dictionary& display, double minimum, double maximum) {
    // A missing or unknown word leaves the scaling as it is; the type below works alike.
    scaling_ = findKeyword(kScalings, display.getString("scaling")).value_or(scaling_);
    type_ = findKeyword(kTypes, display.getString("type")).value_or(type_);
    minimum_ = display.find<double>("min").value_or(minimum);
    maximum_ = display.find<double>("max").value_or(maximum);
    display.getInt("precision", maxDecimals_);
    display.getInt("nrdigits", significantDigits_);
}

double DisplayFormat::toDisplay(double normalized, double value) const {
    const double low = minimum_;
    const double high = maximum_;
    switch (scaling_) {
    // Equal steps multiply by equal factors: from 20 to 20000, position 0.5 gives 20 * sqrt(1000),
    // about 632. Both ends must be other than zero and of the same sign.
    case DisplayScaling::Logarithmic: return low * std::pow(high / low, normalized);
    case DisplayScaling::Exponential:
        return low + (high - low) * std::log1p((kExponentialBase - 1.0) * normalized) / std::log(kExponentialBase);
    // A gain of 2 gives 12, 1 gives 0 and 0.5 gives -12. A gain of 0 gives minus infinity, which
    // toText writes as "-oo". The range's ends play no part.
    case DisplayScaling::Decibels: return kUnitsPerDoubling * std::log2(value);
    // Feedback has no curve of its own here and is treated as linear.
    default: return low + (high - low) * normalized;
    }
}

double DisplayFormat::toNormalized(double display) const {
    const double low = minimum_;
    const double high = maximum_;
    switch (scaling_) {
    case DisplayScaling::Logarithmic: return std::log(display / low) / std::log(high / low);
    case DisplayScaling::Exponential:
        return (std::pow(kExponentialBase, (display - low) / (high - low)) - 1.0) / (kExponentialBase - 1.0);
    // 0 gives position 0.5, 12 gives 1 and minus infinity gives 0.
    case DisplayScaling::Decibels: return kUnityPosition * std::exp2(display / kUnitsPerDoubling);
    default: return (display - low) / (high - low);
    }
}

std::string DisplayFormat::toText(double display, double normalized) const {
    // With a range of -100 to 100, position 0.25 gives 100 * 0.75 and 100 * 0.25, hence "75/25".
    if (type_ == DisplayType::Ratio)
        return toWholeNumber(-minimum_ * (1.0 - normalized)) + "/" + toWholeNumber(maximum_ * normalized);

    const int decimals = countDecimals(display);
    // Too small to fill the last digit shown: with two decimals, anything nearer to zero than
    // 0.01.
    const bool belowLastDigit = std::abs(display) < std::pow(0.1, decimals);
    if (type_ == DisplayType::Pan) {
        if (belowLastDigit) return "center";
        // Expects a display range of -1 to 1: -0.35 becomes "L 35%".
        return (display < 0.0 ? "L " : "R ") + toWholeNumber(100.0 * std::abs(display)) + "%";
    }
    if (std::isinf(display)) return display < 0.0 ? "-oo" : "oo";
    // Dropping the sign keeps -0.004 from appearing as "-0.00".
    return toFixed(belowLastDigit ? std::abs(display) : display, decimals);
}

int DisplayFormat::countDecimals(double display) const {
    // Zero and infinity have no finite logarithm to convert to an integer below.
    if (display == 0.0 || !std::isfinite(display)) return 0;

    // The millionth lets a power of ten that was rounded down keep its leading digit.
    const int wholeDigits = static_cast<int>(std::floor(std::log10(std::abs(display)) + 1.000001));
    // With two significant digits and at most two decimals, 632 has three whole digits and gets no
    // decimals, 6.32 gets one and 0.05 gets two.
    return std::max(0, std::min(significantDigits_ - wholeDigits, maxDecimals_));
}

}  // namespace velk
