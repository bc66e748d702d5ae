#include "dsp/filters/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velk {
namespace {

/// From half the sample rate on, the formulas put the poles on or outside the unit circle.
constexpr double kHighestFrequency = 0.499;

/// The coefficients are worked out in 80 bits, in both widths, and rounded to float once, as they are stored.
using Extended = long double;

struct Polynomial {
    Extended z0;
    Extended z1;
    Extended z2;
};

BiquadCoefficients divide(const Polynomial& numerator, const Polynomial& denominator) {
    const auto scaled = [&](Extended coefficient) { return static_cast<float>(coefficient / denominator.z0); };
    return {scaled(numerator.z0), scaled(numerator.z1), scaled(numerator.z2), scaled(denominator.z1),
            scaled(denominator.z2)};
}

/// `side` is 1 for the low shelf and -1 for the high one, which is its mirror image about a quarter of the rate.
BiquadCoefficients designShelf(Extended side, Extended a, Extended cosine, Extended beta) {
    const Extended c = side * cosine;
    const Extended top = (a + 1) - (a - 1) * c;
    const Extended bottom = (a + 1) + (a - 1) * c;
    return divide({a * (top + beta), 2 * side * a * ((a - 1) - (a + 1) * c), a * (top - beta)},
                  {bottom + beta, -2 * side * ((a - 1) + (a + 1) * c), bottom - beta});
}

}  // namespace

BiquadCoefficients designBiquad(const BiquadDesign& design) {
    const Extended q = design.q;
    const Extended omega = 2 * std::numbers::pi_v<Extended> * std::min(design.frequency, kHighestFrequency);
    const Extended cosine = std::cos(omega);
    const Extended sine = std::sin(omega);
    const Extended a = std::pow(10.0L, Extended{design.gain});
    const Extended alpha =
        design.isQBandwidth ? sine * std::sinh(std::numbers::ln2_v<Extended> / 2 * q * omega / sine) : sine / (2 * q);
    const auto resonance = [cosine](Extended damping) { return Polynomial{1 + damping, -2 * cosine, 1 - damping}; };
    const Polynomial poles = resonance(alpha);

    switch (design.type) {
    case BiquadType::LowPass: return divide({(1 - cosine) / 2, 1 - cosine, (1 - cosine) / 2}, poles);
    case BiquadType::HighPass: return divide({(1 + cosine) / 2, -(1 + cosine), (1 + cosine) / 2}, poles);
    case BiquadType::BandPassSkirt: return divide({sine / 2, 0, -sine / 2}, poles);
    case BiquadType::BandPassPeak: return divide({alpha, 0, -alpha}, poles);
    case BiquadType::Notch: return divide(resonance(0), poles);
    case BiquadType::AllPass: return divide(resonance(-alpha), poles);
    case BiquadType::Peaking: return divide(resonance(alpha * a), resonance(alpha / a));
    case BiquadType::LowShelf: return designShelf(1, a, cosine, std::sqrt(a) * sine / q);
    case BiquadType::HighShelf: return designShelf(-1, a, cosine, std::sqrt(a) * sine / q);
    }
    return {};
}

void Biquad::process(BiquadCoefficients coefficients, std::span<const float> in, std::span<float> out) {
    Biquad state = *this;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = state.step(coefficients, in[i]);
    *this = state;
}

}  // namespace velk
