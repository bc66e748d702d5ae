/*
 * Transforms real frames by summing directly against one turn of cosines and sines, tabulated by
 * the constructor and only read afterwards. The forward forms take their bins from analyze() in
 * double precision and differ only in how they lay them out as floats. The inverse forms gather
 * bins from their layout and leave the summing to synthesize(). As the input is wholly read before
 * any output is written, the two may share memory.
 */
#include "dsp/fft/SmallTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velk {
namespace {

/// Floats in a group of the native order: the real parts of half as many bins, then their imaginary parts.
constexpr std::size_t kNativeGroup = 8;
constexpr int kSmallestSize = 2;

}  // namespace

SmallTransform::SmallTransform(int size)
    : size_(static_cast<std::size_t>(std::clamp(size, kSmallestSize, kLargestSize))), half_(size_ / 2) {
    for (std::size_t step = 0; step < size_; ++step) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(step) / static_cast<double>(size_);
        cosines_[step] = std::cos(angle);
        sines_[step] = std::sin(angle);
    }
}

auto SmallTransform::analyze(const float* frame) const -> Bins {
    Bins bins;
    for (std::size_t bin = 0; bin <= half_; ++bin) {
        for (std::size_t i = 0; i < size_; ++i) {
            // Angles repeat after a full turn, so the product wraps into the table: at 8 points,
            // bin 3 and sample 5 give 15 % 8 = 7.
            const std::size_t step = bin * i % size_;
            bins.real[bin] += frame[i] * cosines_[step];
            bins.imaginary[bin] -= frame[i] * sines_[step];
        }
    }
    // These two are real; the sums above leave rounding errors there.
    bins.imaginary[0] = bins.imaginary[half_] = 0.0;
    return bins;
}

// Bins 0 and N/2 are real: their imaginary parts are not read.
void SmallTransform::synthesize(const Bins& bins, float* frame) const {
    for (std::size_t i = 0; i < size_; ++i) {
        // At bin N/2 the cosine is 1 and -1 by turns, so its term needs no table.
        double sum = bins.real[0] + (i % 2 == 0 ? bins.real[half_] : -bins.real[half_]);
        for (std::size_t bin = 1; bin < half_; ++bin) {
            const std::size_t step = bin * i % size_;
            // Doubled to stand for bin N - k too, the conjugate of bin k, which the spectrum of a
            // real frame leaves out.
            sum += 2 * (bins.real[bin] * cosines_[step] - bins.imaginary[bin] * sines_[step]);
        }
        frame[i] = static_cast<float>(sum);
    }
}

auto SmallTransform::findNativePlace(std::size_t bin) const -> Place {
    const std::size_t group = std::min(kNativeGroup, size_), lanes = group / 2;
    // At 16 points bin 5 falls in the second group: 5 / 4 * 8 + 5 % 4 = 9, with its imaginary part
    // at 13. At 4 points the group shrinks to 4 floats and 2 lanes.
    const std::size_t real = bin / lanes * group + bin % lanes;
    return {real, real + lanes};
}

void SmallTransform::forward(const float* frame, float* spectrum) const {
    const Bins bins = analyze(frame);
    for (std::size_t bin = 0; bin <= half_; ++bin) {
        spectrum[2 * bin] = static_cast<float>(bins.real[bin]);
        spectrum[2 * bin + 1] = static_cast<float>(bins.imaginary[bin]);
    }
}

void SmallTransform::inverse(const float* spectrum, float* frame) const {
    Bins bins;
    for (std::size_t bin = 0; bin <= half_; ++bin) {
        bins.real[bin] = spectrum[2 * bin];
        bins.imaginary[bin] = spectrum[2 * bin + 1];
    }
    synthesize(bins, frame);
}

void SmallTransform::forwardNative(const float* frame, float* spectrum) const {
    const Bins bins = analyze(frame);
    for (std::size_t bin = 0; bin < half_; ++bin) {
        const Place place = findNativePlace(bin);
        spectrum[place.real] = static_cast<float>(bins.real[bin]);
        spectrum[place.imaginary] = static_cast<float>(bins.imaginary[bin]);
    }
    // Must follow the loop, which writes the zero imaginary part of bin 0 to this place.
    spectrum[findNativePlace(0).imaginary] = static_cast<float>(bins.real[half_]);
}

void SmallTransform::inverseNative(const float* spectrum, float* frame) const {
    Bins bins;
    for (std::size_t bin = 0; bin < half_; ++bin) {
        const Place place = findNativePlace(bin);
        bins.real[bin] = spectrum[place.real];
        bins.imaginary[bin] = spectrum[place.imaginary];
    }
    bins.real[half_] = bins.imaginary[0];  // Where the native order keeps it.
    synthesize(bins, frame);
}

}  // namespace velk
