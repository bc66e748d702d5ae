#pragma once

#include "gui/ControlManager.h"

namespace ZVK {

/// Makes the equalizer's own controls, and leaves every other type to the framework.
class Controls : public velk::ControlManager {
public:
    using ControlManager::ControlManager;

    [[nodiscard]] std::unique_ptr<velk::Control> createControl(const velk::Dictionary& entry, std::string_view type,
                                                               velk::Parameter* parameter,
                                                               velk::Editor* editor) const override;
};

}  // namespace ZVK
