/*
 * Copies a stretch of a sample to mono on the calling thread and hands it through a triple buffer
 * to the audio thread, which mixes it into its output block by block. A newly published clip
 * replaces the one playing at the start of the next block. The position counts up from minus the
 * delay, so one number covers both the wait and the playing.
 */
#include "plugin/SamplePreview.h"

#include "sampler/Sample.h"

#include <algorithm>

namespace velk {
namespace {

constexpr float kCenter = 0.5f;

std::vector<float> copyAsMono(const Sample& sample, const Region& region) {
    const int start = std::clamp(region.start, 0, sample.getFrameCount());
    const int end = std::clamp(region.end, start, sample.getFrameCount());
    std::vector<float> mono(static_cast<std::size_t>(end - start));
    for (int frame = start; float& mean : mono) mean = sample.getMeanAt(frame++);
    return mono;
}

}  // namespace

void SamplePreview::start(const Sample& sample, const Region& region, int delay) {
    Clip clip{copyAsMono(sample, region), std::max(delay, 0)};
    const std::scoped_lock lock(writersMutex_);
    clips_.draft() = std::move(clip);
    clips_.publish();
    // Whatever older clip the draft now holds is freed here, on the writer's side.
    clips_.draft() = {};
}

void SamplePreview::mixInto(IOPin& output, int frames) {
    if (clips_.hasNews()) {
        playing_ = &clips_.latest();
        position_ = -playing_->delay;
    }
    if (!playing_) return;

    const std::ptrdiff_t left = std::ssize(playing_->values) - std::max<std::ptrdiff_t>(position_, 0);
    const std::ptrdiff_t room = std::min(frames, pin_.getBlockSize());
    // With a delay of 100, 50 values and blocks of 64, the first block is all silent, the second
    // has 36 silent and 28 sounding frames, and the third plays the last 22.
    const std::ptrdiff_t silent = std::clamp<std::ptrdiff_t>(-position_, 0, room);
    const std::ptrdiff_t sounding = std::min(left, room - silent);
    if (sounding > 0) {
        for (const ChannelRole side : {ChannelRole::Left, ChannelRole::Right}) {
            float* const afterDelay = std::fill_n(pin_.getChannelDataByRole(side), silent, 0.0f);
            std::copy_n(playing_->values.end() - left, sounding, afterDelay);
        }
        pin_.setFrameCount(static_cast<int>(silent + sounding));
        mixer_.mix(output, pin_, gain_, kCenter);
    }
    position_ += silent + sounding;
    if (sounding == left) playing_ = nullptr;
}

}  // namespace velk
