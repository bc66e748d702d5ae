#pragma once

#include "controls/Control.h"

#include <vector>

namespace velk {

/// An invisible group of two-state buttons, each with a parameter of its own. It keeps at most one of those on, and
/// brings the previous one back when that one is switched off from elsewhere. Groups may share their parameters.
class ControlRadioButtons : public Control {
public:
    explicit ControlRadioButtons(Editor* editor, const Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    void initialize() override;
    void setSettings(Settings* settings) override;
    void setOwner(Module* owner) override;
    bool receive(const Message& message) override;

private:
    void listenToButtons();
    void onSwitchedOn(Parameter& member);
    void onSwitchedOff(const Parameter& member, Source source);

    // Guarded by the plug-in's lock: the group acts on whichever thread changed a parameter.
    std::vector<Parameter*> members_;
    Parameter* current_ = nullptr;
    Parameter* previous_ = nullptr;
};

}  // namespace velk
