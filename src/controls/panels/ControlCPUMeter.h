#pragma once

#include "controls/Control.h"
#include "core/diagnostics/CPUMeter.h"

#include <memory>

namespace velk {

/// A CPU meter with its picture: the history of the load as a bar graph, and its average and peak as text.
/// The control's timer closes the meter's intervals, so the meter rests while the editor is closed.
class ControlCPUMeter : public Control {
public:
    ControlCPUMeter(unsigned historyLength, Editor* editor, const Rect& bounds);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    /// Starts the timer.
    void initialize() override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    /// The work to be measured marks its sections here.
    [[nodiscard]] CPUMeter& getMeter() { return meter_; }
    /// As in "avg 12.50% / peak 31.25%".
    [[nodiscard]] std::string getSummary() const;

private:
    static constexpr FourCC kTickTag = fourCC("CPUx");

    void drawHistory(Canvas& canvas) const;

    CPUMeter meter_;
};

}  // namespace velk
