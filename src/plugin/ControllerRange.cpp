/*
 * Turns a controller's position into a normalised value, letting it sweep either the whole range
 * or only the part on one side of zero.
 */
#include "plugin/ControllerRange.h"

#include "params/ParameterValue.h"

#include <cmath>
#include <optional>

namespace velk {
namespace {

/// Where zero lies between the limits, normalised.
template <class T> std::optional<double> findZero(const Parameter& parameter) {
    const auto* numeric = dynamic_cast<const ParameterValue<T>*>(&parameter);
    if (!numeric) return std::nullopt;
    const auto minimum = static_cast<double>(numeric->getMinimum());
    const auto maximum = static_cast<double>(numeric->getMaximum());
    // Zero must lie strictly inside: a range of 0 to 10 has no second side. One of -10 to 30 gives
    // 10 / 40 = 0.25.
    if (minimum >= 0.0 || maximum <= 0.0) return std::nullopt;
    return -minimum / (maximum - minimum);
}

}  // namespace

float mapControllerValue(const Parameter& parameter, float position, RangeMode mode, bool inverted) {
    const double travel = inverted ? 1.0 - position : position;
    auto zero = findZero<float>(parameter);
    if (!zero) zero = findZero<long>(parameter);
    if (!zero || mode == RangeMode::Full) return static_cast<float>(travel);
    const double limit = mode == RangeMode::Positive ? 1.0 : 0.0;
    // With zero at 0.25, position 0.5 gives 0.625 in Positive mode and 0.125 towards the minimum.
    return static_cast<float>(std::lerp(*zero, limit, travel));
}

}  // namespace velk
