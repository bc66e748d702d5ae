/*
 * Computes the weights once, at construction, and multiplies them into each spectrum that the base
 * class delivers.
 */
#include "dsp/analysis/SpectrumAnalyzerMunson.h"

#include "core/simd/Loops.h"
#include "dsp/analysis/MunsonWeights.h"

namespace velk {

SpectrumAnalyzerMunson::SpectrumAnalyzerMunson(Module* owner, int signals) : SpectrumAnalyzer(owner, signals) {
    constexpr float kPhon = 80.0f;
    // The 2048 weights become 4096 floats, as many as getSpectrum() has to multiply.
    for (const float weight : getMunsonWeights(kPhon, getSize() / 2)) weights_.insert(weights_.end(), 2, weight);
}

void SpectrumAnalyzerMunson::getSpectrum(std::vector<float>& out) {
    SpectrumAnalyzer::getSpectrum(out);
    simd::multiply(out, weights_.data());
}

}  // namespace velk
