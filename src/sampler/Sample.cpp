/*
 * Holds a sample's values with its format, play range, loop and markers. New values enter through
 * setValues(), which also resets the play range, and adoptValues() derives the frame count from
 * them. Single values are read and written through contains() and indexOf(), so callers need not
 * know whether the layout is planar or interleaved.
 */
#include "sampler/Sample.h"

#include "core/Log.h"
#include "core/Rounding.h"
#include "core/Saturate.h"
#include "dsp/mixing/Resampler.h"
#include "plugin/Module.h"

#include <algorithm>
#include <cmath>

namespace velk {

Sample::Sample(Module* owner, const File& file) : Radio(owner) {
    // A failed load is only logged, so the caller gets an object either way.
    if (Sample::load(file, true).failed()) logLine(LogLevel::Error, " Sample::load");
}

Sample::Sample(Module* owner, const SampleInfo& info) : Radio(owner) {
    // With no data or a count below one, the range is empty and adoptValues() sets the frame count
    // to 0, whatever info claims. Otherwise the values are copied, and info.data need not outlive
    // the call.
    const bool hasValues = info.data != nullptr && info.frames > 0 && info.channels > 0;
    const std::ptrdiff_t count = hasValues ? std::ptrdiff_t{info.frames} * info.channels : 0;
    setValues(info, {info.data, info.data + count});
}

// NOLINTNEXTLINE(bugprone-copy-constructor-init): copying the base would share the count.
Sample::Sample(const Sample& other) : Radio(other), SharedObject(), content_(other.content_) {}

Sample::Sample(const Sample& other, int sampleRate) : Sample(other) {
    if (getData() == nullptr) return;
    // Each channel goes to the resampler as a pointer to its first frame and a count, so its
    // values must lie side by side.
    deinterleave();
    Resampler resampler(getOwner(), ResampleMode::Linear, sampleRate);
    for (int channel = 0; channel < getChannelCount(); ++channel) {
        IOChannel<float> values(getFrameCount(), &content_.values[indexOf(channel, 0)]);
        resampler.process(values, values);
        resampler.reportShortfall();
    }
}

SharedObjectPtr<Sample> Sample::clone() const {
    return SharedObjectPtr<Sample>(new Sample(*this));
}

SampleInfo Sample::getInfo() const {
    SampleInfo info = content_.format;
    // The stored format holds no pointer, so that a copied sample cannot refer to another's
    // values. It is filled in here and lasts only as long as the current values do.
    info.data = getData();
    return info;
}

float Sample::getRootFrequency(const Module& module) {
    // Below 1 Hz means not known yet. Once looked up, the frequency is returned to whichever
    // module asks.
    if (content_.rootFrequency < 1.0f)
        content_.rootFrequency = static_cast<float>(module.getNoteFrequency(getRootKey(), -1.0 * getDetune()));
    return content_.rootFrequency;
}

// Play range, loop and markers

int Sample::limitFrame(int frame) const {
    // The inner max keeps the upper bound from falling below 0 in an empty sample, which
    // std::clamp does not permit.
    return std::clamp(frame, 0, std::max(getFrameCount() - 1, 0));
}

void Sample::setStart(int frame) {
    // A start that is negative or too close to the end is ignored, not limited.
    if (frame >= 0 && frame <= getEnd() - kMinimumLength) content_.start = frame;
    setLoop(getLoop());
}

void Sample::setEnd(int frame) {
    if (frame >= getStart() + kMinimumLength) content_.end = limitFrame(frame);
    setLoop(getLoop());
}

// Keeps the loop at its minimum length. If it ends inside the sample, the end moves back to make
// room; otherwise a start above 0 moves forward. The sum is made in 64 bits because a start near
// the largest int would overflow.
void Sample::setLoop(const SampleLoop& loop) {
    content_.loop = loop;
    if (loop.end < getFrameCount()) {
        content_.loop.end = std::max(loop.end, saturateToInt(std::int64_t{loop.start} + kMinimumLength));
    } else if (loop.start > 0) {
        content_.loop.start = std::min(loop.start, loop.end - kMinimumLength);
    }
}

Region Sample::getMarker(std::size_t index) const {
    return index < content_.markers.size() ? content_.markers[index] : Region();
}

const Region* Sample::findMarker(std::string_view name) const {
    // The first of several equal names wins. The pointer refers into the list, so it must not be
    // kept across changes to the markers.
    const auto marker = std::ranges::find(content_.markers, name, &Region::name);
    return marker != content_.markers.end() ? &*marker : nullptr;
}

// Values

void Sample::setValues(const SampleInfo& format, std::vector<float> values) {
    content_.format = format;
    content_.format.data = nullptr;
    adoptValues(std::move(values), format.channels);
    content_.processing.clear();
    content_.normalizeGain = 1.0f;
    content_.start = 0;
    // Must follow adoptValues(), which sets the frame count. Without values the end becomes -1.
    content_.end = getFrameCount() - 1;
}

void Sample::adoptValues(std::vector<float> values, int channels) {
    content_.values = std::move(values);
    content_.format.channels = channels;
    // An incomplete last frame is not counted: 7 values in 2 channels make 3 frames.
    content_.format.frames = channels > 0 ? static_cast<int>(std::ssize(content_.values) / channels) : 0;
}

void Sample::releaseData() {
    adoptValues({}, getChannelCount());
}

bool Sample::contains(int channel, int frame) const {
    return channel >= 0 && channel < getChannelCount() && frame >= 0 && frame < getFrameCount();
}

// Checks nothing, so callers test contains() first or pass a valid place. With 2 channels of 100
// frames, channel 1 at frame 5 is value 105 when planar and 11 when interleaved.
std::size_t Sample::indexOf(int channel, int frame) const {
    const bool isPlanar = content_.format.layout == SampleLayout::Planar;
    return static_cast<std::size_t>(isPlanar ? frame + channel * getFrameCount() : channel + frame * getChannelCount());
}

float Sample::getValueAt(int channel, int frame) const {
    return contains(channel, frame) ? content_.values[indexOf(channel, frame)] : 0.0f;
}

void Sample::setValueAt(int channel, int frame, float value) {
    if (contains(channel, frame)) content_.values[indexOf(channel, frame)] = value;
}

float Sample::getMeanAt(int frame) const {
    float mean = 0.0f;
    for (int channel = 0; channel < getChannelCount(); ++channel)
        mean += getValueAt(channel, frame) / static_cast<float>(getChannelCount());
    return mean;
}

float Sample::getInterpolatedValue(int channel, float position) const {
    // In this order of arguments, a position that is no number becomes 0.
    const double place = std::min(std::max(0.0, double{position}), static_cast<double>(getFrameCount()));
    // Position 2.7 gives frame 2 with Floor and frame 3 with Nearest. Otherwise it lies 0.7 of the
    // way from frame 2 to frame 3.
    switch (content_.interpolation) {
    case Interpolation::Floor: return getValueAt(channel, limitFrame(roundToInt(place - 0.5)));
    case Interpolation::Nearest: return getValueAt(channel, limitFrame(roundToInt(place)));
    default: break;
    }
    const int frame = limitFrame(static_cast<int>(place));
    const float left = getValueAt(channel, frame);
    // The last frame's neighbour is frame 0, as in a cycle: with 100 frames, position 99.5 lies
    // halfway between frames 99 and 0.
    const float right = getValueAt(channel, frame + 1 < getFrameCount() ? frame + 1 : 0);
    return left + (right - left) * static_cast<float>(place - frame);
}

// Judges by channel 0 alone and returns the first frame whose sign differs from the origin's. The
// whole stretch before the origin is searched first, so an earlier crossing wins even over a
// nearer later one. The result is 0 if neither search finds any.
int Sample::findZeroCrossing(int frame) const {
    const auto signAt = [this](int at) { return getValueAt(0, at) <=> 0.0f; };
    const int origin = limitFrame(frame);
    const auto sign = signAt(origin);
    if (std::is_eq(sign)) return origin;

    for (int before = origin - 1; before >= 0; --before)
        if (signAt(before) != sign) return before;
    for (int after = origin + 1; after < getFrameCount() - 1; ++after)
        if (signAt(after) != sign) return after;
    return 0;
}

}  // namespace velk
