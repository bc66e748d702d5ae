#include "plugin/Engine.h"

#include "core/bus/MidiMessage.h"
#include "sampler/Note.h"

namespace velk {

void Engine::process(IOPinConfig& /*inputs*/, IOPinConfig& /*outputs*/, int /*frames*/) {}

void Engine::playNote(const Note& note) {
    broadcast(MidiMessage(this, note.getKind() == Note::Kind::On ? MidiCode::NoteOn : MidiCode::NoteOff, &note));
}

}  // namespace velk
