#pragma once

#include "controls/displays/ControlVUMeter.h"

#include <span>
#include <vector>

namespace velk {

/// A level meter as a chain of LEDs. Its bitmap is either two rows of cells, lit above dark, which light from the
/// left, or two columns, dark beside lit, which light from the bottom.
class ControlVUMeterLEDs : public ControlVUMeter {
public:
    using ControlVUMeter::ControlVUMeter;

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    /// The level in decibels at which each LED lights, from the top or the right end on.
    [[nodiscard]] std::span<const float> getThresholds() const { return thresholds_; }
    [[nodiscard]] int countLit() const;

private:
    void readThresholds(const Dictionary& values);

    std::vector<float> thresholds_;
};

}  // namespace velk
