#pragma once

#include "params/MidiMapper.h"

#include <optional>
#include <string>

namespace velk {

class Control;
class PopupMenu;

/// The entries of a control's context menu that assign a MIDI controller to its parameter. [editor thread]
class MidiLearnMenu {
public:
    /// Nothing when the control has no parameter or does not offer MIDI learn.
    [[nodiscard]] static std::optional<MidiLearnMenu> of(Control& control);
    /// The name of the controller that drives the control's parameter; empty when there is none to tell of.
    [[nodiscard]] static std::string getControllerName(const Control& control);

    /// Adds nothing for a parameter that cannot be automated.
    void addTo(PopupMenu& menu) const;
    /// Ignores a command that is not one of its entries'.
    void perform(int command) const;

private:
    using Mapper = MidiMapper<Parameter*>;

    MidiLearnMenu(Control& control, Parameter& parameter, Mapper& mapper);

    [[nodiscard]] static Mapper* findMapper(const Control& control);
    [[nodiscard]] bool isMapped() const { return controller_ != Mapper::kNoController; }
    void addControllers(PopupMenu& menu) const;
    void addRange(PopupMenu& menu) const;

    Control& control_;
    Parameter& parameter_;
    Mapper& mapper_;
    int controller_;
};

}  // namespace velk
