/*
 * Adds storing to a value button: a release with Shift puts the current preset into the slot
 * before the slot is selected.
 */
#include "controls/buttons/ControlFavoriteButton.h"

#include "core/System.h"
#include "plugin/Plugin.h"

namespace velk {

std::unique_ptr<Control> ControlFavoriteButton::clone() const {
    return std::make_unique<ControlFavoriteButton>(*this);
}

bool ControlFavoriteButton::receive(const Message& message) {
    // The base class does not see a press on the slot that is already selected.
    if (message.is(WindowCode::LeftDown, WindowCode::RightDown) && isSelected()) return false;
    // Storing has to come before the base class handles the release, which may switch the
    // parameter.
    if (message.is(WindowCode::LeftUp, WindowCode::RightUp) && isHeld() && System::isKeyDown(System::VirtualKey::Shift))
        storeCurrentPreset();
    return ControlValueButton::receive(message);
}

bool ControlFavoriteButton::isSelected() const {
    const auto* parameter = getParameter();
    return parameter && parameter->getValue() == getOnValue();
}

void ControlFavoriteButton::storeCurrentPreset() {
    Plugin* plugin = getPlugin();
    // Slots count from zero here: an on value of 1 means slot 0, and 0 means none.
    if (plugin && getOnValue() > 0) plugin->swapIntoFavorite(static_cast<int>(getOnValue()) - 1);
}

}  // namespace velk
