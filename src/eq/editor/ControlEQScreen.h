#pragma once

#include "controls/displays/LogAxis.h"
#include "controls/panels/ControlContainer.h"
#include "eq/editor/FrequencyGrid.h"

#include <atomic>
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
    /// In decibels: the automatic range, from the peaks of the curves that are shown, or the one the user chose.
    [[nodiscard]] long chooseGainRange();
    /// Applies that, and announces it as the label of the automatic choice. [editor thread, not while painting]
    void updateGainRange();
    void drawGrid(velk::Canvas& canvas) const;

    std::vector<ControlEQSection*> sections_;
    velk::Rect plotArea_;  ///< The first section's bounds.
    velk::ControlFFTSpectrum* spectrum_ = nullptr;
    velk::FrequencyRange axis_ = velk::kDefaultFrequencyAxis;
    std::vector<GridLine> grid_;
    long gainRange_ = 0;                        ///< In force, in decibels.
    std::atomic<bool> curvesChanging_ = false;  ///< A band changed, and its curve may not have followed yet.
    velk::Point pressPoint_;
    velk::FrequencyRange axisAtPress_ = velk::kDefaultFrequencyAxis;
};

}  // namespace ZVK
