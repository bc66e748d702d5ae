#pragma once

#include "controls/Control.h"
#include "controls/displays/LogAxis.h"
#include "controls/displays/ResponsePlot.h"

#include <span>
#include <utility>
#include <vector>

namespace velk {

class ControlEQCurve;

/// The frame of an equalizer display. It gives its frequency axis and its scale to the curves among its descendants,
/// and draws their combined response over them.
class ControlEQSection : public Control {
public:
    explicit ControlEQSection(Editor* editor, const Rect& bounds = {});
    /// The copy collects curves of its own when it is initialized.
    ControlEQSection(const ControlEQSection& other);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    void initialize() override;
    void release() override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    void setFrequencyRange(FrequencyRange axis);
    [[nodiscard]] FrequencyRange getFrequencyRange() const { return axis_; }
    /// The decibels at the bottom and the top edge. The top decides, and must be above 0.
    void setGainRange(Interval decibels);
    [[nodiscard]] std::pair<int, int> getGainRange() const;
    /// The largest boost or cut of any bell or shelf, in decibels; minus infinity when there is none.
    [[nodiscard]] float getPeakGain() { return getSum().peakGain; }

    /// A curve's response has changed.
    virtual void invalidateCurves() { sumStale_ = true; }
    /// Appends the curves among the descendants, depth first.
    void collectCurves(std::vector<ControlEQCurve*>& curves) const;

protected:
    /// For each column, the base-2 logarithm of the curves' combined magnitude.
    [[nodiscard]] std::span<const float> getCombinedResponse() { return getSum().doublings; }
    [[nodiscard]] ResponsePlot getPlot() const { return {getLocalRect(), scale_}; }
    [[nodiscard]] std::span<ControlEQCurve* const> getCurves() const { return curves_; }

private:
    struct Sum {
        std::vector<float> doublings;
        float peakGain = 0.0f;
    };

    const Sum& getSum();
    void applyGainRange();

    std::vector<ControlEQCurve*> curves_;
    FrequencyRange axis_ = kDefaultFrequencyAxis;
    Interval decibels_;
    float scale_ = 1.0f;  ///< The share of half the height that one doubling takes.
    Sum sum_;
    bool sumStale_ = true;
};

}  // namespace velk
