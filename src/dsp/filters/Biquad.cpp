#include "dsp/filters/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velk {
namespace {

/// From half the sample rate on, the formulas put the poles on or outside the unit circle.
constexpr double kHighestFrequency = 0.499;

struct Polynomial {
    double z0;
    double z1;
    double z2;
};

BiquadCoefficients divide(const Polynomial& numerator, const Polynomial& denominator) {
    const auto scaled = [&](double coefficient) { return static_cast<float>(coefficient / denominator.z0); };
    return {scaled(numerator.z0), scaled(numerator.z1), scaled(numerator.z2), scaled(denominator.z1),
            scaled(denominator.z2)};
}

/// `side` is 1 for the low shelf and -1 for the high one, which is its mirror image about a quarter of the rate.
BiquadCoefficients designShelf(double side, double a, double cosine, double beta) {
    const double c = side * cosine;
    const double top = (a + 1) - (a - 1) * c;
    const double bottom = (a + 1) + (a - 1) * c;
    return divide({a * (top + beta), 2 * side * a * ((a - 1) - (a + 1) * c), a * (top - beta)},
                  {bottom + beta, -2 * side * ((a - 1) + (a + 1) * c), bottom - beta});
}

}  // namespace

BiquadCoefficients designBiquad(const BiquadDesign& design) {
    const double omega = 2 * std::numbers::pi * std::min(design.frequency, kHighestFrequency);
    const double cosine = std::cos(omega);
    const double sine = std::sin(omega);
    const double a = std::pow(10.0, design.gain);
    const double alpha =
        design.isQBandwidth ? sine * std::sinh(std::numbers::ln2 / 2 * design.q * omega / sine) : sine / (2 * design.q);
    const auto resonance = [cosine](double damping) { return Polynomial{1 + damping, -2 * cosine, 1 - damping}; };
    const Polynomial poles = resonance(alpha);

    switch (design.type) {
    case BiquadType::LowPass: return divide({(1 - cosine) / 2, 1 - cosine, (1 - cosine) / 2}, poles);
    case BiquadType::HighPass: return divide({(1 + cosine) / 2, -(1 + cosine), (1 + cosine) / 2}, poles);
    case BiquadType::BandPassSkirt: return divide({sine / 2, 0, -sine / 2}, poles);
    case BiquadType::BandPassPeak: return divide({alpha, 0, -alpha}, poles);
    case BiquadType::Notch: return divide(resonance(0), poles);
    case BiquadType::AllPass: return divide(resonance(-alpha), poles);
    case BiquadType::Peaking: return divide(resonance(alpha * a), resonance(alpha / a));
    case BiquadType::LowShelf: return designShelf(1, a, cosine, std::sqrt(a) * sine / design.q);
    case BiquadType::HighShelf: return designShelf(-1, a, cosine, std::sqrt(a) * sine / design.q);
    }
    return {};
}

void Biquad::process(BiquadCoefficients coefficients, std::span<const float> in, std::span<float> out) {
    Biquad state = *this;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = state.step(coefficients, in[i]);
    *this = state;
}

}  // namespace velk
