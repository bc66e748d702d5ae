/*
 * Keeps a band's settings and converts between hertz and the stored position. The two conversions
 * undo each other only while the range stays the same.
 */
#include "dsp/bands/EQBase.h"

namespace velk {

void EQBase::setType(BandType type) {
    if (!isTypeLocked_) change(type_, type);
}

void EQBase::setFrequencyHz(float hertz) {
    const auto [minimum, maximum] = getFrequencyRange();
    // In a range from 0 to 20000, 5000 Hz is stored as 0.25.
    change(position_, (hertz - minimum) / (maximum - minimum));
}

float EQBase::getFrequencyHz() const {
    const auto [minimum, maximum] = getFrequencyRange();
    return minimum + (maximum - minimum) * position_;
}

void EQBase::setFrequencyRange(FrequencyRange range) {
    if (range == getFrequencyRange()) return;
    minimumFrequency_ = range.minimum;
    maximumFrequency_ = range.maximum;
    // Both ends are stored first, so one update() covers them.
    update();
}

void EQBase::setCharacter(Character which, float value) {
    switch (which) {
    case Character::Boost: change(boostCharacter_, value); break;
    case Character::Cut: change(cutCharacter_, value); break;
    default: setCharacter(Character::Boost, value); setCharacter(Character::Cut, value);
    }
}

float EQBase::getCharacter(Character which) const {
    return which == Character::Cut ? cutCharacter_ : boostCharacter_;
}

void EQBase::setGain(float gain) {
    const BandType type = getType();
    const bool hasGain = type != BandType::LowCut && type != BandType::Rectangle && type != BandType::HighCut;
    // The type counts as it is now, and setType() does not write gain_, so set the type first.
    change(gain_, hasGain ? gain : 0.0f);
}

}  // namespace velk
