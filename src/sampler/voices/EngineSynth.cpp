/*
 * Passes note-ons and note-offs to the choir, and every note to the base engine. playNote() takes
 * the engine's lock before the choir's.
 */
#include "sampler/voices/EngineSynth.h"

#include "plugin/Module.h"

#include <mutex>

namespace velk {

EngineSynth::EngineSynth(Module* owner) : Engine(owner), choir_(owner) {
    if (owner) shareLockWith(*owner);
}

void EngineSynth::resume() {
    const std::scoped_lock lock(choir_);
    choir_.reset();
}

void EngineSynth::playNote(const Note& note) {
    const ScopedLock lock(getLock());
    // The choir's lock is released again before the base class gets the note.
    allocate(note);
    Engine::playNote(note);
}

void EngineSynth::allocate(const Note& note) {
    const std::scoped_lock lock(choir_);
    if (note.getKind() == Note::Kind::On) choir_.noteOn(note);
    if (note.getKind() == Note::Kind::Off) choir_.noteOff(note);
}

int EngineSynth::getActiveVoiceCount() const {
    const std::scoped_lock lock(choir_);
    return choir_.getActiveVoiceCount();
}

}  // namespace velk
