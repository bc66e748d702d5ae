#pragma once

#include "dsp/analysis/SpectrumAnalyzer.h"

namespace velk {

/// An analyser that weights each bin with the equal-loudness contour of 80 phon.
class SpectrumAnalyzerMunson : public SpectrumAnalyzer {
public:
    explicit SpectrumAnalyzerMunson(Module* owner = nullptr, int signals = 1);

    void getSpectrum(std::vector<float>& out) override;

private:
    std::vector<float> weights_;  ///< Each twice, for the two floats of its bin.
};

}  // namespace velk
