#pragma once

#include "dsp/bands/EQ.h"
#include "dsp/fft/FFT.h"

#include <atomic>
#include <memory>

namespace velk {

template <class T> class ParameterValue;

/// A band that describes the bins of an FFT engine. While any flag is set it is flat.
///
/// Tuned in to the parameters "Frequency" and "Q", it remembers them from their first message, and from then on
/// setFrequency() and setQ() take their normalised values. The values themselves come from the band's owner.
class EQFFT : public EQ<float> {
public:
    /// A band with an engine of its own.
    EQFFT(Module* owner, int size);
    /// A band on an engine that it shares with others. It processes nothing itself.
    EQFFT(Module* owner, FFT<float>* engine);
    ~EQFFT() override;

    /// Replaces an engine of the band's own by a new one.
    void initialize() override;
    bool receive(const Message& message) override;

    /// Moves the top of the range to half the rate, and keeps the frequency in hertz.
    void setSampleRate(int rate) override;
    [[nodiscard]] int getLatency() const override;
    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;

    [[nodiscard]] float getGainRange() const override { return kGainRange; }
    /// Without a remembered parameter the value counts as hertz.
    void setFrequency(float normalized) override;
    void setQ(float normalized) override;
    void setCurve(BandCurve curve) { change(curve_, curve); }
    [[nodiscard]] BandCurve getCurve() const { return curve_; }

    /// The settings as they are now, with the character that suits the sign of the gain.
    [[nodiscard]] BandSettings getBandSettings() const;
    void getMagnitudeResponse(const ResponseGrid& grid, std::span<float> out) const override;
    void getPhaseResponse(const ResponseGrid& grid, std::span<float> out) const override;
    void fillResponse(const ResponseGrid& /*grid*/, std::span<float> /*out*/) const override {}

    // The shapes of BandShapes.h at a single position, in octaves. Those of the edge filters have this band's slope,
    // and count from the edge itself.
    [[nodiscard]] static float bellShape(BandCurve curve, float position, float sharpness);
    [[nodiscard]] static float lowShelfShape(BandCurve curve, float position, float resonance);
    [[nodiscard]] static float highShelfShape(BandCurve curve, float position, float resonance);
    [[nodiscard]] float lowCutShape(float position) const;
    [[nodiscard]] float highCutShape(float position) const { return lowCutShape(-position); }
    /// Where lowCutShape() is 3 dB down: the position that comes to lie on the band's frequency.
    [[nodiscard]] float findEdgeOffset() const;

private:
    static constexpr float kGainRange = 48.0f;

    std::unique_ptr<FFT<float>> ownEngine_;
    FFT<float>* sharedEngine_ = nullptr;
    CopyableAtomic<BandCurve> curve_ = BandCurve::Gaussian;
    std::atomic<const ParameterValue<float>*> frequencyParameter_ = nullptr;
    std::atomic<const ParameterValue<float>*> qParameter_ = nullptr;
};

}  // namespace velk
