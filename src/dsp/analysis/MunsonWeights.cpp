/*
 * Evaluates the equal-loudness equation once per bin. The term that depends on the loudness level
 * is computed once up front; for each bin the hearing parameters are then interpolated at its
 * frequency and put into the equation, and the resulting decibels are divided by 100.
 */
#include "dsp/analysis/MunsonWeights.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velk {
namespace {

constexpr double kHighestFrequency = 22050;
constexpr float kHighestPhon = 90.0f;

struct Hearing {
    double frequency;  ///< Hz
    double exponent;   ///< Of the perception of loudness.
    double transfer;   ///< dB, relative to 1 kHz.
    double threshold;  ///< dB
};

// Table 1 of ISO 226:2003.
constexpr std::array<Hearing, 29> kTable{{
    {20, 0.532, -31.6, 78.5},   {25, 0.506, -27.2, 68.7}, {31.5, 0.480, -23.0, 59.5}, {40, 0.455, -19.1, 51.1},
    {50, 0.432, -15.9, 44.0},   {63, 0.409, -13.0, 37.5}, {80, 0.387, -10.3, 31.5},   {100, 0.367, -8.1, 26.5},
    {125, 0.349, -6.2, 22.1},   {160, 0.330, -4.5, 17.9}, {200, 0.315, -3.1, 14.4},   {250, 0.301, -2.0, 11.4},
    {315, 0.288, -1.1, 8.6},    {400, 0.276, -0.4, 6.2},  {500, 0.267, 0.0, 4.4},     {630, 0.259, 0.3, 3.0},
    {800, 0.253, 0.5, 2.2},     {1000, 0.250, 0.0, 2.4},  {1250, 0.246, -2.7, 3.5},   {1600, 0.244, -4.1, 1.7},
    {2000, 0.243, -1.0, -1.3},  {2500, 0.243, 1.7, -4.2}, {3150, 0.243, 2.5, -6.0},   {4000, 0.242, 1.2, -5.4},
    {5000, 0.242, -2.1, -1.5},  {6300, 0.245, -7.1, 6.0}, {8000, 0.254, -11.2, 12.6}, {10000, 0.271, -10.7, 13.9},
    {12500, 0.301, -3.1, 12.3},
}};

/// Linear between the rows of the table, and constant beyond its ends.
Hearing interpolate(double frequency) {
    frequency = std::clamp(frequency, kTable.front().frequency, kTable.back().frequency);
    // The search starts at the second row so that there is always a row below, even for 20 Hz,
    // where t becomes 0. The clamp above ensures that a row is found. For 22.5 Hz the rows are 20
    // and 25, and t is 0.5.
    const auto* above = std::ranges::lower_bound(kTable.begin() + 1, kTable.end(), frequency, {}, &Hearing::frequency);
    const auto* below = above - 1;
    const double t = (frequency - below->frequency) / (above->frequency - below->frequency);
    return {frequency, std::lerp(below->exponent, above->exponent, t), std::lerp(below->transfer, above->transfer, t),
            std::lerp(below->threshold, above->threshold, t)};
}

/// The standard's equation; `loudness` is its term that depends on the loudness level alone.
double getSoundPressureLevel(const Hearing& ear, double loudness) {
    const double threshold = std::pow(0.4 * std::pow(10, (ear.threshold + ear.transfer) / 10 - 9), ear.exponent);
    // At 1 kHz and 80 phon, loudness is about 0.442 and threshold 0.005, so the result is 40 *
    // log10(0.447) + 94, about 80 dB.
    return 10 / ear.exponent * std::log10(loudness + threshold) - ear.transfer + 94;
}

}  // namespace

std::vector<float> getMunsonWeights(float phon, int bins) {
    // Near 0 phon this is slightly negative, about -0.00067; at 1 kHz the threshold term of 0.005
    // keeps the logarithm's argument positive.
    const double loudness = 4.47e-3 * (std::pow(10, 0.025 * double{std::clamp(phon, 0.0f, kHighestPhon)}) - 1.15);
    // For zero or negative bins the result is empty, and the loop with its division by bins never
    // runs.
    std::vector<float> weights(static_cast<std::size_t>(std::max(bins, 0)));
    for (int bin = 0; bin < bins; ++bin) {
        // With 2048 bins the step is about 10.8 Hz, so bins 0 and 1 both lie below the table and
        // get the weight of 20 Hz.
        const Hearing ear = interpolate(bin * kHighestFrequency / bins);
        weights[bin] = static_cast<float>(getSoundPressureLevel(ear, loudness) / 100);
    }
    return weights;
}

}  // namespace velk
