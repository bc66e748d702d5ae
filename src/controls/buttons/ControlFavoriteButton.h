#pragma once

#include "controls/buttons/ControlValueButton.h"

namespace velk {

/// Stands for one favourite slot, which its on value counts from one. A click selects the slot through the button's
/// parameter; with Shift it first stores the current preset there.
class ControlFavoriteButton : public ControlValueButton<long> {
public:
    using ControlValueButton::ControlValueButton;

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool receive(const Message& message) override;

private:
    [[nodiscard]] bool isSelected() const;
    void storeCurrentPreset();
};

}  // namespace velk
