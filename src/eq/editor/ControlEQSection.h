#pragma once

#include "controls/displays/ControlEQSection.h"

namespace ZVK {

/// One channel's curves, with a line for what the dynamic equalizer makes of them at the moment.
class ControlEQSection : public velk::ControlEQSection {
public:
    explicit ControlEQSection(velk::Editor* editor, const velk::Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<velk::Control> clone() const override;
    void initialize() override;
    bool receive(const velk::Message& message) override;
    void drawBackground(velk::Canvas& canvas, const velk::Rect& dirty) override;

    void setShowDynamicCurve(bool show);

private:
    [[nodiscard]] bool isDynamicCurveShown() const;

    bool showDynamicCurve_ = false;
};

}  // namespace ZVK
