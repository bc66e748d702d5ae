/*
 * Brings mix() and set() onto one path that differs only in the sum mode, where no mode means
 * replace. route() turns pan, pan law and pin kinds into a gain for either side, and combine()
 * applies the mode's formula to one channel. The mode is read once per call, so both sides of a
 * pin are summed alike.
 */
#include "dsp/mixing/Mixer.h"

#include "core/simd/Loops.h"

#include <algorithm>
#include <numbers>

namespace velk {
namespace {

float getCenterGain(PanLaw law) {
    constexpr float kRootTwo = std::numbers::sqrt2_v<float>;
    switch (law) {
    case PanLaw::Minus3dB: return kRootTwo / 2;
    case PanLaw::Minus6dB: return 0.5f;
    // About 0.586, between the other two at 0.707 and 0.5.
    default: return 2 - kRootTwo;
    }
}

/// 1 from a side's own end to the centre, then falling to 0 at the other end.
float getSideGain(float nearness) {
    // At pan 0.25 the left keeps 1 and the right gets 0.5; at 0.5 both have 1.
    return std::min(2 * nearness, 1.0f);
}

}  // namespace

void Mixer::mix(IOPin& destination, const IOPin& source, float gain, float pan) const {
    route(destination, source, gain, pan, sumMode_.load());
}

void Mixer::set(IOPin& destination, const IOPin& source, float gain, float pan) const {
    route(destination, source, gain, pan, std::nullopt);
}

void Mixer::route(IOPin& destination, const IOPin& source, float gain, float pan, std::optional<SumMode> mode) const {
    if (destination.getKind() == PinKind::Surround51 || source.getKind() == PinKind::Surround51) return;

    // A mono pin answers its one channel for either side.
    const auto combineSide = [&](ChannelRole side, float sideGain, std::optional<SumMode> sideMode) {
        combine(*destination.getChannelByRole(side), *source.getChannelByRole(side), sideGain, sideMode);
    };
    const bool isToMono = destination.getKind() == PinKind::Mono;
    // One pass, without pan: both sides would be the same channel, and the source would join it
    // twice.
    if (isToMono && source.getKind() == PinKind::Mono) {
        combineSide(ChannelRole::Left, gain, mode);
        return;
    }
    // Pins of the same kind skip the law, so stereo to stereo keeps its full gain at the centre.
    if (destination.getKind() != source.getKind()) gain *= getCenterGain(panLaw_);
    combineSide(ChannelRole::Left, gain * getSideGain(1 - pan), mode);
    // In a mono destination the right side joins the left, and must not replace it.
    combineSide(ChannelRole::Right, gain * getSideGain(pan), isToMono ? mode.value_or(SumMode::Add) : mode);
}

void Mixer::combine(IOChannel<float>& destination, const IOChannel<float>& source, float gain,
                    std::optional<SumMode> mode) const {
    destination.setValidCount(std::max(destination.getValidCount(), source.getValidCount()));
    // Past the end of a shorter source the destination keeps its samples, in set() too.
    const auto samples = destination.samples().first(std::min(source.getValidCount(), destination.getSize()));
    const auto apply = [&](auto law) { simd::transform(samples, law, samples.data(), source.getData()); };
    const float softness = softness_;

    // Tested first, since an empty mode equals no SumMode and would end up in the last branch,
    // which adds.
    if (!mode) {
        apply([=](Float4, Float4 s) { return s * gain; });
    } else if (mode == SumMode::Soft) {
        apply([=](Float4 d, Float4 s) { return (d + s - d * s * softness) * gain; });
    } else if (mode == SumMode::Ducked) {
        apply([=](Float4 d, Float4 s) { return d + gain * (1.0f - abs(d) * softness) * s; });
    } else {
        apply([=](Float4 d, Float4 s) { return d + s * gain; });
    }
}

}  // namespace velk
