#pragma once

#include "controls/displays/LogAxis.h"
#include "core/Rounding.h"
#include "eq/Equalizer.h"
#include "eq/editor/SkinMap.h"
#include "host/EditorWindow.h"
#include "support/Popups.h"

#include <string>

namespace ZVK::test {

using host::Modifier;
using velk::Point;
using velk::Rect;

/// The product's DLL with its editor open, and a user in front of it.
struct Studio {
    [[nodiscard]] Point centerOf(std::string_view type, std::string_view parameter = {}, int clone = 0) const {
        return skin.find(type, parameter, clone).getCenter();
    }
    void clickButton(std::string_view parameter, int clone = 0) { user.click(centerOf("Button", parameter, clone)); }
    void chooseFrom(Point control, std::string entry, host::Button button = host::Button::Left) {
        popups.choose(std::move(entry));
        user.click(control, {}, button);
    }
    void chooseFromBackground(std::string entry) { chooseFrom({3, 3}, std::move(entry), host::Button::Right); }
    /// Fixes the screen's range, which otherwise follows the curves.
    void showRange(int decibels) {
        chooseFrom(centerOf("ZVKPopupMenudB", "DisplayRangedB"), std::to_string(decibels) + " dB ");
        range = static_cast<float>(decibels);
    }
    /// Where that frequency and gain lie while the whole axis is shown.
    [[nodiscard]] Point onScreen(float hertz, float decibels = 0.0f) const {
        const velk::Interval columns{static_cast<float>(screen.left), static_cast<float>(screen.right)};
        return {velk::roundToInt(velk::logToLinear(velk::kDefaultFrequencyAxis, hertz, columns)),
                screen.getCenter().y - velk::roundToInt(decibels / range * static_cast<float>(screen.getHeight() / 2))};
    }
    /// What the window shows once it has caught up.
    [[nodiscard]] host::Picture look() {
        user.waitForTicks();
        return user.capture();
    }

    SkinMap skin;
    Rect screen = skin.find("EQScreen");
    float range = 3.0f;
    InstalledProduct product;
    Equalizer equalizer{product};
    Popups popups;
    host::EditorWindow user{equalizer};
};

}  // namespace ZVK::test
