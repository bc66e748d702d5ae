// The operations that rewrite a sample's values.

#include "sampler/Sample.h"

#include "core/Keys.h"
#include "core/Saturate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace velk {
namespace {

// Ties a settings key to the operation that brings about its effect and the one that takes it away
// again.
struct ProcessingSwitch {
    std::string_view key;
    void (Sample::*apply)();
    void (Sample::*undo)();
};

// Reversing and inverting are their own inverses and so fill both places; normalizing needs its
// stored gain to go back. An entry added here reaches applyProcessing() and hasProcessing() alike.
constexpr std::array kSwitches{
    ProcessingSwitch{Key::SampleNormalize, &Sample::normalize, &Sample::unnormalize},
    ProcessingSwitch{Key::SampleReverse, &Sample::reverse, &Sample::reverse},
    ProcessingSwitch{Key::SampleInvertPhase, &Sample::invertPhase, &Sample::invertPhase},
};

}  // namespace

void Sample::normalize() {
    float peak = 0.0f;
    for (const float value : content_.values) peak = std::max(peak, std::abs(value));
    // A peak of 0 or a subnormal one could give an infinite gain, and an infinite peak a gain of
    // 0, which unnormalize() could not divide out again.
    if (!std::isnormal(peak)) return;
    // Each pass replaces the gain. A peak of 0.5 gives 2; a second pass would find a peak of 1 and
    // store 1, and the way back to 0.5 would be lost.
    content_.normalizeGain = 1.0f / peak;
    for (float& value : content_.values) value *= content_.normalizeGain;
}

void Sample::unnormalize() {
    for (float& value : content_.values) value /= content_.normalizeGain;
    content_.normalizeGain = 1.0f;
}

void Sample::reverse() {
    if (getData() == nullptr) return;
    const int last = getFrameCount() - 1;
    for (int channel = 0; channel < getChannelCount(); ++channel) {
        for (int frame = 0; frame < last - frame; ++frame)
            std::swap(content_.values[indexOf(channel, frame)], content_.values[indexOf(channel, last - frame)]);
    }

    const auto mirror = [last](int& start, int& end) {
        // The ends swap roles: with 1000 frames, 100 to 300 becomes 699 to 899. The exchange hands
        // out the old end while it stores the new one, and 64 bits hold the difference for
        // positions far outside the sample.
        start = saturateToInt(std::int64_t{last} - std::exchange(end, saturateToInt(std::int64_t{last} - start)));
    };
    mirror(content_.start, content_.end);
    mirror(content_.loop.start, content_.loop.end);
}

void Sample::invertPhase() {
    for (float& value : content_.values) value = -value;
}

void Sample::mixToMono() {
    if (getChannelCount() == 1 || getData() == nullptr) return;
    std::vector<float> mono(static_cast<std::size_t>(getFrameCount()));
    // The means go to a buffer of their own, because getMeanAt() still reads the old values.
    for (int frame = 0; float& mean : mono) mean = getMeanAt(frame++);
    adoptValues(std::move(mono), 1);
}

std::vector<float> Sample::arrangeValues(SampleLayout layout) const {
    if (layout == content_.format.layout || getChannelCount() == 1) return content_.values;
    // Either way it is a transposition.
    const auto rows = static_cast<std::size_t>(layout == SampleLayout::Planar ? getChannelCount() : getFrameCount());
    std::vector<float> arranged;
    arranged.reserve(content_.values.size());
    for (std::size_t row = 0; row < rows; ++row)
        for (std::size_t i = row; i < content_.values.size(); i += rows) arranged.push_back(content_.values[i]);
    return arranged;
}

void Sample::deinterleave() {
    if (getChannelCount() == 1) return;
    content_.values = arrangeValues(SampleLayout::Planar);
    content_.format.layout = SampleLayout::Planar;
}

void Sample::scrambleData() {
    constexpr std::uint32_t kMask = 0x5a3c96e1;
    constexpr int kFewestFrames = 3;

    // The same XOR disguises and reveals. The frame count stays the same, so a sample too short is
    // passed over both ways.
    if (getFrameCount() < kFewestFrames) return;
    for (float& value : content_.values) {
        // Never through a float register, where some bit patterns would not survive.
        std::uint32_t word = 0;
        std::memcpy(&word, &value, sizeof word);
        word ^= kMask;
        std::memcpy(&value, &word, sizeof word);
    }
}

void Sample::applyProcessing(const Dictionary& settings) {
    for (const auto& [key, apply, undo] : kSwitches) {
        const bool isWanted = settings.getBool(key);
        // Running an operation twice would undo a reversal, so only a switch that differs from the
        // recorded state acts.
        if (isWanted == content_.processing.getBool(key)) continue;
        (this->*(isWanted ? apply : undo))();
        content_.processing.setBool(key, isWanted);
    }
}

bool Sample::hasProcessing() const {
    return std::ranges::any_of(kSwitches, [this](const auto& each) { return content_.processing.getBool(each.key); });
}

}  // namespace velk
