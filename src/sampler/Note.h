#pragma once

#include "plugin/MidiEvent.h"

namespace velk {

class Module;

inline constexpr int kMidiKeyCount = 128;

constexpr bool isMidiKey(int key) {
    return key >= 0 && key < kMidiKeyCount;
}

/// One note event, with its frequency in the plug-in's current tuning.
class Note {
public:
    enum class Kind { None = 0, On = 1, Off = 2 };

    /// Notes in the same voice slot never sound together; this one is in none.
    static constexpr int kNoVoiceSlot = -1;
    static constexpr int kMaxVelocity = 127;

    explicit Note(Module* owner) : owner_(owner) {}
    /// A note on.
    Note(Module* owner, int key) : kind_(Kind::On), key_(key), owner_(owner) {}
    /// The same event for another module.
    Note(Module* owner, const Note& other);

    /// A status other than note on and note off leaves the kind as it is.
    void setMidiEvent(MidiStatus status, int channel, int key, int velocity, int detune, int deltaFrames, int length);

    Module* getOwner() const { return owner_; }
    Kind getKind() const { return kind_; }
    void setKind(Kind kind) { kind_ = kind; }
    int getChannel() const { return channel_; }
    int getKey() const { return key_; }
    void setKey(int key);
    void transpose(int semitones) { setKey(key_ + semitones); }
    int getDetune() const { return detune_; }  ///< Cents.
    void setDetune(int cents);
    void addDetune(int cents) { setDetune(detune_ + cents); }
    int getVelocity() const { return velocity_; }  ///< 0..127
    float getVelocityNormalized() const { return normalizeMidiValue(velocity_); }
    int getDeltaFrames() const { return deltaFrames_; }  ///< The position in the block.
    int getLength() const { return length_; }            ///< Frames; 0 when not given.
    int getVoiceSlot() const { return voiceSlot_; }
    void setVoiceSlot(int slot) { voiceSlot_ = slot; }
    /// A tag by which the note's creator knows it again.
    int getIdentifier() const { return identifier_; }
    void setIdentifier(int identifier) { identifier_ = identifier; }

    bool isWhiteKey() const;
    bool isBlackKey() const { return !isWhiteKey(); }

    /// Hz, as of the last updateFrequency().
    float getFrequency() const { return frequency_; }
    bool hasFrequencyChanged() const { return frequencyChanged_; }
    void invalidateFrequency() { frequencyChanged_ = true; }
    /// Looks the frequency up in the owner's tuning.
    float updateFrequency();

    static float getPitchRatio(int semitones, int cents);

private:
    Kind kind_ = Kind::None;
    int channel_ = 0;
    int key_ = 0;
    int velocity_ = 0;
    int detune_ = 0;
    int deltaFrames_ = 0;
    int length_ = 0;
    int voiceSlot_ = kNoVoiceSlot;
    Module* owner_;
    int identifier_ = 0;
    bool frequencyChanged_ = true;
    float frequency_ = 1.0f;
};

}  // namespace velk
