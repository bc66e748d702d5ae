/*
 * Makes separate parameters behave like one choice. listenToButtons() collects the children's
 * parameters and tunes in to them; receive() then sorts their changes into on and off. Switching
 * one on clears the others, and switching off the current one may restore its predecessor. Writes
 * marked Internal keep the group from answering itself.
 */
#include "controls/buttons/ControlRadioButtons.h"

#include "controls/ControlValue.h"
#include "params/Parameter.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velk {
namespace {

bool isOn(const Parameter* parameter) {
    return parameter->getNormalized() > 0.0f;
}

}  // namespace

ControlRadioButtons::ControlRadioButtons(Editor* editor, const Rect& bounds) : Control(editor, bounds) {
    setEditable(false);
}

std::unique_ptr<Control> ControlRadioButtons::clone() const {
    // The members change under the plug-in's lock, under which its parameters speak. Without one, nothing speaks.
    std::optional<ScopedLock> lock;
    if (const Plugin* plugin = getPlugin()) lock.emplace(plugin->getLock());
    auto copy = std::make_unique<ControlRadioButtons>(*this);
    // The copied list still holds the original's parameters until this collects them anew from the
    // copy's own children.
    copy->listenToButtons();
    return copy;
}

void ControlRadioButtons::initialize() {
    Control::initialize();
    for (const auto& child : getChildren())
        if (auto* button = dynamic_cast<ControlValue*>(child.get())) button->setStayOn(true);
    listenToButtons();
}

void ControlRadioButtons::setSettings(Settings* settings) {
    Control::setSettings(settings);
    // The children's parameters may differ after the base call, so the list is rebuilt after it,
    // not before.
    listenToButtons();
}

void ControlRadioButtons::setOwner(Module* owner) {
    Control::setOwner(owner);
    listenToButtons();
}

void ControlRadioButtons::listenToButtons() {
    std::vector<Parameter*> members;
    for (const auto& child : getChildren())
        if (Parameter* parameter = child->getParameter()) members.push_back(parameter);

    std::optional<ScopedLock> lock;
    if (const Plugin* plugin = getPlugin()) lock.emplace(plugin->getLock());
    // Both pointers refer to entries of the old list, so they are dropped when it changes. An
    // unchanged list keeps its memory of the last two buttons.
    if (members != members_) current_ = previous_ = nullptr;
    members_ = std::move(members);
    for (Parameter* member : members_) tuneIn(member);
}

bool ControlRadioButtons::receive(const Message& message) {
    const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    if (Control::receive(message)) return true;
    if (!change) return false;

    const auto member = std::ranges::find(members_, change->sender);
    // A change from a parameter outside the group counts as handled but has no effect.
    if (member == members_.end()) return true;
    if (!isOn(*member))
        onSwitchedOff(**member, change->source);
    else if (change->source != Source::Internal)
        onSwitchedOn(**member);
    return true;
}

void ControlRadioButtons::onSwitchedOn(Parameter& member) {
    // current_ must change before the loop. With A on, switching B on makes A the previous one;
    // A's own switch-off then no longer concerns the current button and is ignored. A repeat for B
    // leaves A remembered.
    if (&member != current_) previous_ = std::exchange(current_, &member);
    for (Parameter* other : members_)
        if (other != &member) other->setNormalized(0.0f, Source::Internal);
}

void ControlRadioButtons::onSwitchedOff(const Parameter& member, Source source) {
    // With another button on, this was the work of a group that heard of that button first.
    if (&member != current_ || !previous_ || source == Source::Greeting || std::ranges::any_of(members_, isOn)) return;
    // After B goes off, A is current and B is previous, so switching A off would bring B back. The
    // swap comes before the write, so that the resulting message finds A already current.
    std::swap(current_, previous_);
    current_->setNormalized(1.0f, source);
}

}  // namespace velk
