#pragma once

#include "params/Parameter.h"

namespace velk {

/// The base of the parameters that are no number: texts and lists. To hosts and controls they stay at zero.
class ParameterOpaque : public Parameter {
public:
    using Parameter::Parameter;

    [[nodiscard]] float getNormalized() const override { return 0.0f; }
    void setNormalized(float /*normalized*/, Source /*source*/) override {}
    [[nodiscard]] float getFloat() const override { return 0.0f; }
    void setFloat(float /*value*/, Source /*source*/) override {}
};

}  // namespace velk
