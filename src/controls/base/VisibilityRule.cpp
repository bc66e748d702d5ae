/*
 * Compares a parameter's messages with the rule's value and keeps the latest result in an atomic
 * until the editor collects it.
 */
#include "controls/base/VisibilityRule.h"

#include "controls/base/SkinReader.h"
#include "params/Parameter.h"

#include <cmath>

namespace velk {

void VisibilityRule::read(const Dictionary& element) {
    const SkinReader skin(element);
    skin.read("parameter", parameterName_);
    skin.read("normalized", value_);
    skin.readWord("action", action_, {{"disable", Action::Disable}});
}

bool VisibilityRule::hear(const ParameterMessage& message) {
    if (parameterName_.empty() || message.name != parameterName_) return false;

    const auto* parameter = dynamic_cast<const Parameter*>(message.sender);
    // Half a step either way still matches: with a step of 0.25 and a value of 0.5, 0.4 matches
    // and 0.3 does not.
    const float tolerance = parameter ? 0.5f * parameter->getNormalizedStep() : 0.0f;
    // The equality test is needed for a tolerance of zero, where the second test cannot succeed.
    const bool matches = message.value == value_ || std::abs(message.value - value_) < tolerance;
    verdict_ = matches ? Verdict::Match : Verdict::Mismatch;
    return true;
}

std::optional<bool> VisibilityRule::takeVerdict() {
    // Reading and clearing are one operation, so a verdict that arrives meanwhile is not lost.
    const Verdict verdict = verdict_.exchange(Verdict::None);
    if (verdict == Verdict::None) return std::nullopt;
    return verdict == Verdict::Match;
}

}  // namespace velk
