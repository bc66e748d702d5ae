/*
 * Builds the context-menu entries that tie a control's parameter to a MIDI controller, and carries
 * out the one that was chosen. The factory of() yields a menu when findMapper() gets all the way
 * from the control to the plug-in's mapper. From there addTo() gives out item codes and perform()
 * decodes them, so both rest on the same Command values. The controller number is looked up once,
 * on construction, and the ticks, the enabling and the later command work with that copy.
 */
#include "controls/base/MidiLearnMenu.h"

#include "controls/Control.h"
#include "gui/Editor.h"
#include "gui/PopupMenu.h"
#include "params/MidiNames.h"
#include "params/ParameterValue.h"
#include "plugin/Plugin.h"

namespace velk {
namespace {

// The codes start at the control's reserved range and count up in this order. FirstController has
// to stay last, since the codes after it run on without enumerators of their own.
enum class Command {
    Learn = Control::kFirstReservedCommand,
    Forget,
    Controllers,
    Range,
    Positive,
    Full,
    Negative,
    Invert,
    FirstController,  ///< One for each controller follows.
};

constexpr int kFirstController = static_cast<int>(Command::FirstController);

PopupMenu::Item makeItem(Control& owner, Command command, std::string label, MenuFlags flags = {}) {
    return {&owner, static_cast<int>(command), std::move(label), flags};
}

MenuFlags enabledIf(bool enabled) {
    return enabled ? MenuFlags() : MenuFlag::Disabled;
}

// The cast gives null when the parameter holds another type, which counts as no. Both comparisons
// are strict: -1 to 1 spans zero, 0 to 1 does not.
template <class T> bool spansZeroAs(const Parameter& parameter) {
    const auto* number = dynamic_cast<const ParameterValue<T>*>(&parameter);
    return number && number->getMinimum() < 0 && number->getMaximum() > 0;
}

}  // namespace

MidiLearnMenu::MidiLearnMenu(Control& control, Parameter& parameter, Mapper& mapper)
    : control_(control), parameter_(parameter), mapper_(mapper), controller_(mapper.getController(&parameter)) {}

MidiLearnMenu::Mapper* MidiLearnMenu::findMapper(const Control& control) {
    if (!control.getParameter() || !control.hasFlags(ControlFlag::Learn) || !control.getEditor()) return nullptr;
    const Plugin* plugin = control.getEditor()->getPlugin();
    return plugin ? plugin->getMidiMapper() : nullptr;
}

// The parameter can be dereferenced here because findMapper() returns null for a control without
// one.
std::optional<MidiLearnMenu> MidiLearnMenu::of(Control& control) {
    Mapper* mapper = findMapper(control);
    if (!mapper) return std::nullopt;
    return MidiLearnMenu(control, *control.getParameter(), *mapper);
}

std::string MidiLearnMenu::getControllerName(const Control& control) {
    const Mapper* mapper = findMapper(control);
    const int controller = mapper ? mapper->getController(control.getParameter()) : Mapper::kNoController;
    return controller == Mapper::kNoController ? std::string() : controllerDisplayName(controller);
}

void MidiLearnMenu::addTo(PopupMenu& menu) const {
    if (!parameter_.testFlags(ParameterFlag::Automatable)) return;

    const std::string forget = isMapped() ? "Forget (" + controllerDisplayName(controller_) + ")" : "Forget";
    menu.addItem(makeItem(control_, Command::Learn, "Learn..."));
    menu.addItem(makeItem(control_, Command::Forget, forget, enabledIf(isMapped())));
    // A submenu that could not be added comes back null and is not filled.
    if (auto* list = menu.addSubmenu(makeItem(control_, Command::Controllers, "MIDI Controllers")))
        addControllers(*list);
    if (auto* range = menu.addSubmenu(makeItem(control_, Command::Range, "MIDI Range", enabledIf(isMapped()))))
        addRange(*range);
}

void MidiLearnMenu::addControllers(PopupMenu& menu) const {
    for (int controller = 0; controller < kNamedControllerCount; ++controller) {
        std::string name = controllerName(static_cast<unsigned>(controller));
        // A skipped number leaves a gap in the codes instead of shifting the later ones.
        // Controller 7 is at kFirstController + 7 whatever was skipped before it, and perform()
        // relies on that.
        if (name.empty()) continue;
        menu.addItem({&control_, kFirstController + controller, std::move(name), checkedIf(controller == controller_)});
    }
}

void MidiLearnMenu::addRange(PopupMenu& menu) const {
    // The choice of range is offered for a parameter with values on both sides of zero. Any other
    // gets the Invert entry alone.
    if (spansZeroAs<float>(parameter_) || spansZeroAs<long>(parameter_)) {
        const RangeMode mode = mapper_.getRangeMode(controller_);
        menu.addItem(makeItem(control_, Command::Positive, "Positive", checkedIf(mode == RangeMode::Positive)));
        menu.addItem(makeItem(control_, Command::Full, "Full", checkedIf(mode == RangeMode::Full)));
        menu.addItem(makeItem(control_, Command::Negative, "Negative", checkedIf(mode == RangeMode::Negative)));
        menu.addSeparator();
    }
    menu.addItem(makeItem(control_, Command::Invert, "Invert", checkedIf(mapper_.getInvert(controller_))));
}

void MidiLearnMenu::perform(int command) const {
    // Codes without an enumerator, such as those of the controllers, reach the default. So do
    // Controllers and Range, which lie below kFirstController and therefore fail the test after
    // the switch as well.
    switch (static_cast<Command>(command)) {
    case Command::Learn: return mapper_.learn(&parameter_, control_.getLabel());
    case Command::Forget: return mapper_.map(controller_, nullptr);
    case Command::Positive: return mapper_.setRangeMode(controller_, RangeMode::Positive);
    case Command::Full: return mapper_.setRangeMode(controller_, RangeMode::Full);
    case Command::Negative: return mapper_.setRangeMode(controller_, RangeMode::Negative);
    case Command::Invert: return mapper_.setInvert(controller_, !mapper_.getInvert(controller_));
    default: break;
    }
    if (command >= kFirstController && command < kFirstController + kNamedControllerCount)
        mapper_.map(command - kFirstController, &parameter_);
}

}  // namespace velk
