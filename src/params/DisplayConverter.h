#pragma once

namespace velk {

class Parameter;

/// A product's own display curve, for numeric parameters with the scaling "feedback".
class DisplayConverter {
public:
    virtual ~DisplayConverter() = default;

    [[nodiscard]] virtual float toNormalized(const Parameter& parameter, double display) const = 0;
    [[nodiscard]] virtual double toDisplay(const Parameter& parameter, float normalized) const = 0;
};

}  // namespace velk
