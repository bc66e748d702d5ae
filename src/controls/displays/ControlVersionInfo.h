#pragma once

#include "controls/panels/ControlText.h"

namespace velk {

/// Shows the product's name and version or, while its parameter is on, the description of the current skin.
class ControlVersionInfo : public ControlText {
public:
    explicit ControlVersionInfo(Editor* editor, const Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool receive(const Message& message) override;

    virtual void updateText();

protected:
    void update() override;
};

}  // namespace velk
