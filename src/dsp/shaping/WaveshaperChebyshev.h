#pragma once

#include "dsp/filters/DCBlocker.h"
#include "dsp/filters/FilterRBJ.h"
#include "dsp/mixing/ValueSmoother.h"

#include <array>
#include <atomic>
#include <initializer_list>

namespace velk {

/// Adds harmonics to the part of a signal below a cutoff, and passes the rest.
///
/// The curve is a weighted sum of the first six Chebyshev polynomials, the k-th of which turns a full-scale sine into
/// its k-th harmonic. It is cut off above the power `Degree`, and has no constant term, so silence stays silent.
/// Changes glide over 512 samples. Only degree 3 is instantiated.
template <int Degree> class WaveshaperChebyshev : public Effect {
public:
    static constexpr std::size_t kWeightCount = 6;

    explicit WaveshaperChebyshev(Module* owner = nullptr);

    /// [any thread] Replaces the first weights, beginning with that of the fundamental.
    void setWeights(std::initializer_list<float> weights);
    /// [any thread] 0 to 1, on a cubic scale that ends just below half the sample rate.
    void setCutoff(float cutoff);
    [[nodiscard]] float getCutoff() const { return cutoff_; }

    /// Any flag glides to a straight curve and to the plain input. The bypass flag shows, and takes effect, only once
    /// the glide has ended.
    [[nodiscard]] Flags<EffectFlag> getFlags() const override;
    void update() final;
    void reset() override;

    using Effect::process;
    int process(const IOChannel<float>& in, IOChannel<float>& out) override;

private:
    static constexpr int kGlideLength = 512;

    /// The coefficient of one power of x.
    struct Coefficient {
        std::atomic<float> target = 0.0f;
        ValueSmoother glide{kGlideLength};  ///< [audio thread]
    };

    void shape(std::span<const float> in, std::span<float> out);

    std::array<std::atomic<float>, kWeightCount> weights_{1.0f, 0.25f, 0.25f};
    std::atomic<float> cutoff_ = 0.0f;
    std::array<Coefficient, Degree> coefficients_;
    ValueSmoother presence_{kGlideLength};  ///< [audio thread] 1 for the shaped signal, 0 for the input.
    std::atomic<bool> hasFadedOut_ = false;
    FilterRBJ bandFilter_;
    DCBlocker dcBlocker_;
};

extern template class WaveshaperChebyshev<3>;

}  // namespace velk
