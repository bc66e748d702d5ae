/*
 * Runs one channel's block through distortion and equalizer in the order the block asks for, then
 * meters the result and fades between it and a delayed copy of the input. The input is only read,
 * because the meter and the dry path still need it after the wet path has run.
 */
#include "eq/ChannelStrip.h"

#include "core/simd/Loops.h"

#include <algorithm>
#include <utility>

namespace ZVK {

using namespace velk;

namespace {

constexpr float kInitialCutoff = 0.95f;
constexpr float kBypassFadeSeconds = 0.05f;

void limit(std::span<float> samples) {
    constexpr float kLargest = ChannelStrip::kLargestSample;
    simd::transform(
        samples, [](Float4 x) { return clamp(x, -kLargest, kLargest); }, samples.data());
}

}  // namespace

ChannelStrip::ChannelStrip(Module* owner, Settings* settings)
    : section_(std::make_unique<Section>(owner, kFFTSize)), waveshaper_(owner), dryDelay_(owner), bypassFader_(owner),
      inputMeter_(owner), outputMeter_(owner) {
    section_->setSettings(settings);
    section_->createBands(kBandCount);
    waveshaper_.getProcessor().setCutoff(kInitialCutoff);
    dryDelay_.setDelay(section_->getLatency());
    bypassFader_.setFadeTime(kBypassFadeSeconds);
    inputMeter_.setMode(MeterMode::ProgramPeak);
    outputMeter_.setMode(MeterMode::ProgramPeak);
}

void ChannelStrip::setBypass(bool bypass) {
    // 1 is the dry end: `process` hands the fader the wet signal first and the dry one second.
    bypassFader_.setTarget(bypass ? 1.0f : 0.0f);
}

void ChannelStrip::setSampleRate(int rate) {
    section_->setSampleRate(rate);
}

void ChannelStrip::setBlockSize(int frames) {
    dry_.setSize(frames);
    section_->setBlockSize(frames);
    waveshaper_.setBlockSize(frames);
    dryDelay_.setBlockSize(frames);
}

void ChannelStrip::reset() {
    section_->reset();
    waveshaper_.reset();
    dryDelay_.reset();
}

void ChannelStrip::process(const IOChannel<float>& in, IOChannel<float>& out, const BlockSettings& block) {
    if (block.distortsAfterEQ) {
        section_->process(in, out);
        // A boost can lift samples past the bound the engine put on the input, and the curve cubes
        // them; from 1e4 that stays around 1e12, well inside a float.
        limit(out.samples());
        waveshaper_.process(out);
    } else if (waveshaper_.isIdle()) {
        section_->process(in, out);
    } else {
        waveshaper_.process(in, out);
        section_->process(out);
    }
    // Comes before the fade, so the bypassed signal does not get the output gain.
    if (block.outputGain != 1.0f) simd::scale(out.samples(), block.outputGain);

    if (block.isBypassed) {
        // Peaks from before the bypass must not show up when metering resumes.
        inputPeaks_ = outputPeaks_ = 0.0f;
    } else {
        inputPeaks_ = simd::peaks(in.samples(), inputPeaks_);
        outputPeaks_ = simd::peaks(out.samples(), outputPeaks_);
        if (block.updatesMeters) {
            // Taking the peak restarts it from zero, so each measurement covers its own period: at
            // 48000 Hz with blocks of 64 frames, that is 8 blocks.
            inputMeter_.measure(largestLane(std::exchange(inputPeaks_, 0.0f)), block.time);
            outputMeter_.measure(largestLane(std::exchange(outputPeaks_, 0.0f)), block.time);
        }
    }

    // Unless the bypass is on or on its way, the fade would only pass the wet signal on; the dry one is kept in step.
    if (bypassFader_.restsAtFirst()) return dryDelay_.feed(in);
    dryDelay_.process(in, dry_);
    bypassFader_.process(out, dry_, out);
}

}  // namespace ZVK
