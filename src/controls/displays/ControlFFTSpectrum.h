#pragma once

#include "controls/Control.h"
#include "controls/displays/LogAxis.h"
#include "controls/displays/SpectrumBands.h"
#include "dsp/analysis/VUMeterPeak.h"

#include <vector>

namespace velk {

class SpectrumAnalyzer;

enum class SpectrumStyle { Bars = 0, Lines = 1 };

/// Shows the live spectrum of an analyser on a logarithmic axis, each band with a meter and a held peak of its own.
/// The loudest band stands at the top, whatever its level.
class ControlFFTSpectrum : public Control {
public:
    explicit ControlFFTSpectrum(Editor* editor, const Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    void initialize() override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;

    void setSpectrumSource(SharedPtr<SpectrumAnalyzer> source);
    void setFrequencyRange(FrequencyRange axis);
    void setDisplayMode(SpectrumStyle style);

private:
    void refresh();
    /// In seconds: the editor's, which its timers keep, so that the meters fall as fast as the refresh comes.
    [[nodiscard]] double getTime() const;
    template <class Reading> void drawBands(Canvas& canvas, const Color& color, Reading readMeter) const;

    SharedPtr<SpectrumAnalyzer> source_;
    std::vector<float> spectrum_;
    FrequencyRange axis_ = kDefaultFrequencyAxis;
    SpectrumStyle style_ = SpectrumStyle::Bars;
    int bandCount_ = 256;
    SpectrumBands bands_;
    std::vector<VUMeterPeak> meters_;
};

}  // namespace velk
