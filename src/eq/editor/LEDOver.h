#pragma once

#include "controls/buttons/ControlValueButton.h"

namespace ZVK {

/// Lights when any channel of its level parameter reaches full scale. It goes dark after the user's hold time, or at a
/// click.
class LEDOver : public velk::ControlValueButton<bool> {
public:
    explicit LEDOver(velk::Editor* editor);

    [[nodiscard]] std::unique_ptr<velk::Control> clone() const override;
    void initialize() override;
    void release() override;
    bool receive(const velk::Message& message) override;

private:
    void onParameter(const velk::ParameterMessage& change);
};

}  // namespace ZVK
