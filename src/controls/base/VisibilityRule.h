#pragma once

#include "core/threads/CopyableAtomic.h"

#include <optional>
#include <string>

namespace velk {

class Dictionary;
class ParameterMessage;

/// Shows a control, or enables it, only while some parameter stands at one value.
class VisibilityRule {
public:
    enum class Action { Hide, Disable };

    /// Reads the "visibility" element of a control's entry.
    void read(const Dictionary& element);

    /// Empty when there is no rule.
    [[nodiscard]] const std::string& getParameterName() const { return parameterName_; }
    /// What happens to the control at every other value.
    [[nodiscard]] Action getAction() const { return action_; }

    /// [any thread] Notes the value, if the message is of the rule's parameter.
    bool hear(const ParameterMessage& message);
    /// [editor thread] Whether the newest value matches; nothing when none was heard since the last call.
    [[nodiscard]] std::optional<bool> takeVerdict();

private:
    enum class Verdict { None, Match, Mismatch };

    std::string parameterName_;
    float value_ = 0.0f;  ///< Normalised.
    Action action_ = Action::Hide;
    CopyableAtomic<Verdict> verdict_ = Verdict::None;
};

}  // namespace velk
