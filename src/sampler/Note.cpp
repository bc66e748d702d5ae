/*
 * Keeps a note's frequency on demand: a new event, key, detune or owner only marks it as outdated,
 * and updateFrequency() asks the owner's tuning and clears the mark. Until then getFrequency()
 * still returns the earlier value.
 */
#include "sampler/Note.h"

#include "params/MidiNames.h"
#include "plugin/Module.h"

#include <cmath>

namespace velk {

Note::Note(Module* owner, const Note& other) : Note(other) {
    // The delegated copy brought along the other owner and the frequency from its tuning, so both
    // are replaced or marked here.
    owner_ = owner;
    invalidateFrequency();
}

void Note::setMidiEvent(MidiStatus status, int channel, int key, int velocity, int detune, int deltaFrames,
                        int length) {
    if (status == MidiStatus::NoteOn) kind_ = Kind::On;
    if (status == MidiStatus::NoteOff) kind_ = Kind::Off;
    channel_ = channel;
    key_ = key;
    velocity_ = velocity;
    detune_ = detune;
    deltaFrames_ = deltaFrames;
    length_ = length;
    invalidateFrequency();
}

void Note::setKey(int key) {
    // Compared before the key is stored, or no change would ever be seen.
    if (key != key_) invalidateFrequency();
    key_ = key;
}

void Note::setDetune(int cents) {
    if (cents != detune_) invalidateFrequency();
    detune_ = cents;
}

bool Note::isWhiteKey() const {
    return velk::isWhiteKey(key_);
}

float Note::updateFrequency() {
    // Without an owner the frequency stays as it was, 1 at first, and the mark is cleared all the
    // same.
    if (owner_ != nullptr) frequency_ = static_cast<float>(owner_->getNoteFrequency(key_, detune_));
    frequencyChanged_ = false;
    return frequency_;
}

// The ratio in equal temperament, whatever the owner's tuning: 6 semitones and 100 cents make 7
// semitones, or 2^(7/12), about 1.498.
float Note::getPitchRatio(int semitones, int cents) {
    // Multiplied by the float hundredth and twelfth, which rounds otherwise than dividing by 100 and 12 would.
    constexpr float kSemitonesPerCent = 0.01f;
    constexpr float kOctavesPerSemitone = 0.083333336f;
    return std::exp2((static_cast<float>(semitones) + static_cast<float>(cents) * kSemitonesPerCent) *
                     kOctavesPerSemitone);
}

}  // namespace velk
