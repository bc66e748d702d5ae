#pragma once

#include "core/threads/TripleBuffer.h"
#include "dsp/mixing/Mixer.h"
#include "plugin/io/IOPinStereo.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace velk {

class Sample;
struct Region;

/// Plays a stretch of a sample once. It plays a copy, so the sample may change or go meanwhile, and the audio thread
/// never has anything to free.
class SamplePreview {
public:
    explicit SamplePreview(Module* owner) : mixer_(owner) {}

    /// Replaces what is playing by the region, without its end frame, after `delay` frames.
    /// [any thread but the audio thread]
    void start(const Sample& sample, const Region& region, int delay);
    void setGain(float gain) { gain_ = gain; }                    ///< [any thread]
    void setBlockSize(int frames) { pin_.setBlockSize(frames); }  ///< [between blocks]
    /// [audio thread]
    void mixInto(IOPin& output, int frames);

private:
    struct Clip {
        std::vector<float> values;
        int delay = 0;
    };

    std::mutex writersMutex_;
    TripleBuffer<Clip> clips_;
    std::atomic<float> gain_ = 1.0f;

    // The audio thread's.
    const Clip* playing_ = nullptr;
    std::ptrdiff_t position_ = 0;  ///< Of the next frame in the clip; negative during the delay.
    IOPinStereo pin_;
    Mixer mixer_;
};

}  // namespace velk
