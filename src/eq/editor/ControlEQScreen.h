#pragma once

#include "controls/displays/LogAxis.h"
#include "controls/panels/ControlContainer.h"
#include "eq/editor/FrequencyGrid.h"

#include <vector>

namespace velk {
class ControlFFTSpectrum;
}

namespace ZVK {

class ControlEQSection;

/// The whole display: the grid, and one frequency axis and gain range for the spectrum and every channel's curves.
/// Dragging sideways pans the axis and dragging down zooms in, finely with Shift; Ctrl-click shows all of it.
class ControlEQScreen : public velk::ControlContainer {
public:
    explicit ControlEQScreen(velk::Editor* editor, const velk::Rect& bounds = {});
    /// The copy finds sections of its own when it is initialized.
    ControlEQScreen(const ControlEQScreen& other) : ControlContainer(other), axis_(other.axis_) {}

    [[nodiscard]] std::unique_ptr<velk::Control> clone() const override;
    void initialize() override;
    bool receive(const velk::Message& message) override;
    void drawBackground(velk::Canvas& canvas, const velk::Rect& dirty) override;
    /// The labels, in front of the spectrum and the curves.
    void draw(velk::Canvas& canvas, const velk::Rect& dirty) override;

protected:
    void update() override;

private:
    bool onPress(const velk::WindowMessage& press);
    void onDrag(velk::Point point);
    void setAxis(velk::FrequencyRange axis);
    [[nodiscard]] velk::FrequencyRange getWidestAxis() const;
    void updateGainRange();
    void drawGrid(velk::Canvas& canvas) const;

    std::vector<ControlEQSection*> sections_;
    velk::Rect plotArea_;  ///< The first section's bounds.
    velk::ControlFFTSpectrum* spectrum_ = nullptr;
    velk::FrequencyRange axis_ = velk::kDefaultFrequencyAxis;
    std::vector<GridLine> grid_;
    velk::Point pressPoint_;
    velk::FrequencyRange axisAtPress_ = velk::kDefaultFrequencyAxis;
};

}  // namespace ZVK
