#pragma once

#include "core/threads/TripleBuffer.h"
#include "dsp/fft/FFTBase.h"
#include "eq/section/AutoGain.h"
#include "eq/section/DynamicEQ.h"
#include "eq/section/Response.h"
#include "eq/section/SpectrumAverage.h"

#include <atomic>
#include <vector>

namespace ZVK {

/// What a section does to each spectrum: it keeps the averages, and applies the response, bent or not.
/// Here the audio thread meets the others, which call everything but processSpectrum() under the plug-in's lock.
class SectionTransform final : public velk::FFTBase<float>::Transform {
public:
    /// Spectra come in the native order of an engine with this getBinOrder().
    explicit SectionTransform(const std::vector<int>& binOrder);

    /// [between blocks] Starts afresh: a flat response, and no signal heard.
    void prepare();

    /// A disabled transform passes spectra unchanged.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }
    [[nodiscard]] DynamicEQ& getDynamicEQ() { return dynamicEQ_; }
    void restartAveraging() { average_.restart(); }

    /// Takes effect with a frame, as a whole. See Response::assign.
    void setResponse(const Bins& magnitude, const Bins& phase, float phaseAmount);
    /// The gain that undoes `magnitude` on the signal heard so far.
    [[nodiscard]] float measureAutoGain(const Bins& magnitude, float sampleRate);

    /// [audio thread] Takes the spectrum into the averages and the dynamic gains, and filters it.
    void processSpectrum(std::span<float> spectrum) override;

private:
    void filter(std::span<float> spectrum);

    BinOrder order_;
    std::atomic<bool> enabled_ = false;
    std::atomic<bool> dynamic_ = false;
    velk::TripleBuffer<Response> response_;
    SpectrumAverage average_;
    DynamicEQ dynamicEQ_;
    AutoGain autoGain_;
};

}  // namespace ZVK
