#include "dsp/mixing/Resampler.h"

#include "core/Log.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

/// Beyond the last sample the signal keeps its last value.
float valueAt(std::span<const float> samples, double position) {
    const auto index = std::min(static_cast<std::size_t>(position), samples.size() - 1);
    const float left = samples[index];
    const float right = samples[std::min(index + 1, samples.size() - 1)];
    return left + static_cast<float>(position - static_cast<double>(index)) * (right - left);
}

/// Whether valueAt() would have to stand the last sample in for one beyond it, at `position` or at one below.
bool runsPast(std::span<const float> samples, double position) {
    return static_cast<std::size_t>(position) >= samples.size();
}

}  // namespace

Resampler::Resampler(Module* owner, ResampleMode mode, int targetRate)
    : Effect(owner), mode_(mode), targetRate_(targetRate) {
    update();
}

void Resampler::update() {
    const float host = std::max(getHostSampleRate(), 1.0f);
    const float target = std::clamp(static_cast<float>(targetRate_), 1.0f, host);
    targetPerHost_ = target / host;
    hostPerTarget_ = double{host} / double{target};
    inputCopy_.setSize(getBlockSize());
}

int Resampler::process(const IOChannel<float>& in, IOChannel<float>& out) {
    const bool isInPlace = in.getData() == out.getData();
    if (mode_ == ResampleMode::Nothing) {
        if (isInPlace) out.setValidCount(0);
        return 0;
    }
    const auto result = matchOutput(in, out);
    if (result.empty()) return 0;

    if (isInPlace) inputCopy_.copyFrom(in);
    const auto source = (isInPlace ? inputCopy_ : in).samples().first(result.size());
    if (mode_ == ResampleMode::Hold) {
        hold(source, result);
    } else {
        interpolate(source, result);
    }
    return out.getValidCount();
}

void Resampler::hold(std::span<const float> in, std::span<float> out) {
    phase_ -= std::floor(phase_);
    for (float& sample : out) {
        const auto index = static_cast<std::size_t>(std::floor(phase_) * hostPerTarget_);
        sample = in[std::min(index, in.size() - 1)];
        phase_ += targetPerHost_;
    }
}

void Resampler::interpolate(std::span<const float> in, std::span<float> out) {
    const long count = std::lrint(static_cast<double>(in.size()) * targetPerHost_);
    const auto coarse = out.first(static_cast<std::size_t>(std::max(count, 1L)));
    // Positions only grow, so the last of each pass tells; where rounding lowered the count, the stretch runs past it.
    const double lastCoarse = static_cast<double>(coarse.size() - 1) * hostPerTarget_;
    const double lastStretched = static_cast<double>(out.size() - 1) * targetPerHost_;
    if (runsPast(in, lastCoarse) || runsPast(coarse, lastStretched)) ranShort_ = true;

    for (std::size_t i = 0; i < coarse.size(); ++i) coarse[i] = valueAt(in, static_cast<double>(i) * hostPerTarget_);
    // Stretched from the end, so that no coarse sample is overwritten before it has been read.
    for (std::size_t i = out.size(); i-- > 0;) out[i] = valueAt(coarse, static_cast<double>(i) * targetPerHost_);
}

void Resampler::reportShortfall() {
    if (ranShort_.exchange(false)) logLine(LogLevel::Error, "__FUNCSIG__ ran out of input samples");
}

}  // namespace velk
