#pragma once

#include "controls/buttons/ControlValueButton.h"

#include <string>

namespace velk {

/// A button that hands the skin's link to the shell. It hovers like any other, but never switches.
class ControlURL : public ControlValueButton<bool> {
public:
    using ControlValueButton::ControlValueButton;

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;

private:
    std::string url_;
};

}  // namespace velk
