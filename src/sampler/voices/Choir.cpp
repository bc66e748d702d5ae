/*
 * Keeps the state of the keys and answers which held key inherits the voice of a released one. A
 * subclass records presses and releases through setKeyState(), then asks findSuccessor(), which
 * searches outwards from the released key.
 */
#include "sampler/voices/Choir.h"

#include "core/Keys.h"
#include "core/bus/ParameterMessage.h"

#include <algorithm>

namespace velk {

Choir::Choir(Module* owner) : Radio(owner) {
    Radio::follow(Key::SustainVoices);
}

bool Choir::receive(const Message& message) {
    const auto* change = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    if (!change || change->name != Key::SustainVoices) return Radio::receive(message);
    setSustain(change->data.asInt());
    return true;
}

void Choir::reset() {
    keys_.fill(KeyState::Up);
    sustain_ = 0;
}

void Choir::setMaxVoices(int count) {
    maxVoices_ = std::max(count, 0);
}

void Choir::setKeyState(int key, KeyState state) {
    if (isMidiKey(key)) keys_[key] = state;
}

std::optional<int> Choir::findSuccessor(int key) const {
    const auto above = findHeldKey(key, +1);
    const auto below = findHeldKey(key, -1);
    switch (keyPriority_) {
    case KeyPriority::Above: return above;
    case KeyPriority::Below: return below;
    case KeyPriority::AboveElseBelow: return above ? above : below;
    case KeyPriority::BelowElseAbove: return below ? below : above;
    default: return std::nullopt;
    }
}

// The search starts at `from` itself, so a caller marks the released key up beforehand. A start
// outside MIDI's range finds nothing.
std::optional<int> Choir::findHeldKey(int from, int step) const {
    for (int key = from; isMidiKey(key); key += step) {
        if (keys_[key] == KeyState::Held) return key;
    }
    return std::nullopt;
}

}  // namespace velk
