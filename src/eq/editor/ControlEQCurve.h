#pragma once

#include "controls/displays/ControlEQCurve.h"

namespace ZVK {

/// A band of this equalizer. Shift-click switches it on or off, and dragging an edge filter's handle far up or down
/// changes its slope.
class ControlEQCurve : public velk::ControlEQCurve {
public:
    explicit ControlEQCurve(velk::Editor* editor, const velk::Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<velk::Control> clone() const override;
    /// A curve without a size takes its parent's.
    void initialize() override;
    bool receive(const velk::Message& message) override;
    [[nodiscard]] std::vector<velk::Parameter*> getEditedParameters() const override;

private:
    /// Null unless the band is an edge filter.
    [[nodiscard]] velk::Parameter* getSlopeParameter() const;
    void toggleBand();
    void dragSlope(velk::Point point);

    float slopeAtPress_ = 0.0f;  ///< Normalised.
};

}  // namespace ZVK
