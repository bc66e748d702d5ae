#pragma once

#include "core/bus/Radio.h"

#include <atomic>
#include <memory>

namespace velk {

class IOPinConfig;
class Note;
class Sample;
class SamplePreview;
struct Region;

/// Does a module's audio work. The base class keeps the block size, the sample rate and the bypass flag, and plays
/// previews of samples.
///
/// Operations marked [between blocks] are called under the plug-in's lock and never while process() or restart() runs,
/// even when the host has not suspended the plug-in: they may resize and clear whatever processing uses.
class Engine : public Radio {
public:
    static constexpr int kDefaultSampleRate = 44100;

    explicit Engine(Module* owner);
    ~Engine() override;

    /// Audio is about to start. [between blocks]
    virtual void resume() {}
    /// The audio has paused for a while, so what is left of it is stale. [audio thread]
    virtual void restart() {}

    /// The most frames that process() will be given. [between blocks]
    virtual void setBlockSize(int frames);
    [[nodiscard]] int getBlockSize() const { return blockSize_; }
    virtual void setSampleRate(int rate) { sampleRate_ = rate; }  ///< [between blocks]
    [[nodiscard]] int getSampleRate() const { return sampleRate_; }
    /// Only stored here: what it means is up to the subclass. [any thread]
    virtual void setBypass(bool bypass) { bypass_ = bypass; }
    [[nodiscard]] bool isBypassed() const { return bypass_; }
    /// In samples.
    [[nodiscard]] virtual int getLatency() const { return 0; }

    /// Every channel has the size `frames`, from 1 to the block size. The inputs are the engine's to overwrite and
    /// share no buffer with one another or with the outputs, which arrive silent. [audio thread]
    virtual void process(IOPinConfig& inputs, IOPinConfig& outputs, int frames);

    /// Has this class's process() mix the sample's play range, or a region, into the first output pin once, after
    /// `delay` frames and in place of an earlier preview. [any thread but the audio thread]
    virtual void previewSample(const Sample& sample, int delay);
    virtual void previewSample(const Sample& sample, const Region& region, int delay);
    void setPreviewGain(float gain);

    /// Called at every tick of the open editor. [editor thread]
    virtual void idle() {}
    /// Broadcasts the note to the engine's listeners. [any thread]
    virtual void playNote(const Note& note);
    /// The modulation wheel, 0..1. [the thread of the host's MIDI events]
    virtual void setModulation(float /*amount*/) {}

    /// Readings that a product's editor may ask of its engine.
    [[nodiscard]] virtual int getStatus(int /*which*/) const { return 0; }
    [[nodiscard]] virtual float getValue(int /*which*/) const { return 0.0f; }
    using Radio::getValue;

private:
    std::atomic<int> blockSize_ = 0;
    std::atomic<int> sampleRate_ = kDefaultSampleRate;
    std::atomic<bool> bypass_ = false;
    std::unique_ptr<SamplePreview> preview_;
};

}  // namespace velk
