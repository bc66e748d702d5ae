/*
 * Measures FFT engines at each power of two from 32 to 8192 samples, first the latency at all
 * sizes, then the gain. Both start from an impulse in a buffer twice the engine's size, but the
 * gain test uses only a forward and an inverse transform. The results go to the log alone.
 */
#include "eq/SelfTest.h"

#include "core/Log.h"
#include "dsp/bands/BandSettings.h"
#include "dsp/fft/FFT.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZVK {

using namespace velk;

namespace {

constexpr int kSmallestSize = 32;
constexpr int kLargestSize = 8192;
constexpr float kAudible = 1e-8f;

std::vector<float> makeImpulse(int length) {
    // The length must be at least 1, as the first sample is written unconditionally; the vector
    // zeroes the rest.
    std::vector<float> samples(length);
    samples.front() = 1.0f;
    return samples;
}

// The impulse and as many samples after it as the engine is late.
void logLatency(FFT<float>& engine) {
    const int size = engine.getSize();
    std::vector<float> output = makeImpulse(2 * size);
    IOChannel<float> channel(static_cast<int>(output.size()), output.data());
    engine.process(channel);
    // If no sample passes the threshold, the search stops at the end and the whole length is
    // logged, 64 at size 32.
    const auto arrival = std::ranges::find_if(output, [](float sample) { return sample > kAudible; });
    const auto latency = static_cast<int>(arrival - output.begin());
    logLine(LogLevel::Info, "FFT latency at buffer size %d is %d samples", size, latency);
}

void logGain(FFT<float>& engine) {
    const int size = engine.getSize();
    std::vector<float> frame = makeImpulse(2 * size);
    std::vector<float> spectrum(frame.size());
    engine.forward(frame, spectrum);
    engine.inverse(spectrum, frame);

    if (frame.front() == 1.0f) {
        logLine(LogLevel::Verbose, "unity gain at buffer size %d", size);
    } else {
        const auto decibels = static_cast<double>(kDecibelsPerDoubling * std::log2(frame.front()));
        logLine(LogLevel::Info, "gain at buffer size %d is %.4f dB", size, decibels);
    }
}

}  // namespace

void logFFTSelfTest() {
    for (const auto test : {logLatency, logGain}) {
        for (int size = kSmallestSize; size <= kLargestSize; size *= 2) {
            // A new engine for each run, so that no samples are left over from the one before.
            FFT<float> engine(nullptr, size, {.overlap = 4});
            test(engine);
        }
    }
}

}  // namespace ZVK
