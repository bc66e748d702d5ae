/*
 * Computes the coefficients in closed form, without a search: the transition width sets the
 * modulus, the modulus sets the nome, and theta series in the nome place each coefficient.
 */
#include "dsp/shaping/HalfbandDesign.h"

#include <cmath>
#include <numbers>

namespace velk {
namespace {

/// The nome of the elliptic functions of modulus k.
double getNome(double k) {
    const double root = std::pow(1 - k * k, 0.25);
    const double e = 0.5 * (1 - root) / (1 + root);
    const double e4 = std::pow(e, 4);
    return e * (1 + e4 * (2 + e4 * (15 + 150 * e4)));
}

/// The quotient of the two theta series at an angle.
double getThetaRatio(double nome, double angle) {
    constexpr double kNegligible = 1e-100;
    double numerator = std::sin(angle);
    double denominator = 0.5;
    // The exponent grows with the square of j, so the loop is short: a nome of 0.1 takes about ten
    // terms.
    for (int j = 1; std::pow(nome, j * j) > kNegligible; ++j) {
        const double weight = (j % 2 == 0 ? 1 : -1) * std::pow(nome, j * j);
        numerator += weight * std::pow(nome, j) * std::sin((2 * j + 1) * angle);
        denominator += weight * std::cos(2 * j * angle);
    }
    return std::pow(nome, 0.25) * numerator / denominator;
}

}  // namespace

void designHalfband(double transition, std::span<float> coefficients) {
    // A transition of 0.001 gives a k of about 0.994. At 0.5, k would be 0, and w is divided by it
    // below, so the width must stay under that.
    const double k = std::pow(std::tan((1 - 2 * transition) * std::numbers::pi / 4), 2);
    const double nome = getNome(k);
    const auto order = static_cast<double>(2 * coefficients.size() + 1);
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        // The angles stay below pi / 2; as they grow, w climbs towards k and x falls towards 0,
        // which puts the coefficients in ascending order.
        const double w = std::pow(getThetaRatio(nome, static_cast<double>(i + 1) * std::numbers::pi / order), 2);
        const double x = std::sqrt((1 - w / k) * (1 - w * k)) / (1 + w);
        coefficients[i] = static_cast<float>((1 - x) / (1 + x));
    }
}

}  // namespace velk
