#pragma once

#include "controls/choices/ControlEnumPopupMenu.h"

namespace ZVK {

/// A menu of decibel ranges whose first choice is the automatic one. That entry's own label names the range in force.
class PopupMenudB : public velk::ControlEnumPopupMenu<long> {
public:
    using ControlEnumPopupMenu::ControlEnumPopupMenu;

    [[nodiscard]] std::unique_ptr<velk::Control> clone() const override;
    void buildMenu(velk::PopupMenu& menu) override;
};

}  // namespace ZVK
