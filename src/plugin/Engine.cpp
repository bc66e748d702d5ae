/*
 * Passes preview requests to a SamplePreview that the engine owns, mixes its sound into the output
 * and broadcasts notes as MIDI messages.
 */
#include "plugin/Engine.h"

#include "core/bus/MidiMessage.h"
#include "plugin/SamplePreview.h"
#include "plugin/io/IOPinConfig.h"
#include "sampler/Note.h"
#include "sampler/Sample.h"

namespace velk {

Engine::Engine(Module* owner) : Radio(owner), preview_(std::make_unique<SamplePreview>(owner)) {}

// Defined here because the header only declares SamplePreview, and unique_ptr needs the complete
// type to delete it.
Engine::~Engine() = default;

void Engine::setBlockSize(int frames) {
    blockSize_ = frames;
    preview_->setBlockSize(frames);
}

void Engine::process(IOPinConfig& /*inputs*/, IOPinConfig& outputs, int frames) {
    // Without a first output pin the preview is not mixed at all.
    if (IOPin* output = outputs.getPin(0)) preview_->mixInto(*output, frames);
}

void Engine::previewSample(const Sample& sample, int delay) {
    previewSample(sample, Region(sample.getStart(), sample.getEnd()), delay);
}

void Engine::previewSample(const Sample& sample, const Region& region, int delay) {
    preview_->start(sample, region, delay);
}

void Engine::setPreviewGain(float gain) {
    preview_->setGain(gain);
}

void Engine::playNote(const Note& note) {
    // Every kind other than On goes out as NoteOff.
    broadcast(MidiMessage(this, note.getKind() == Note::Kind::On ? MidiCode::NoteOn : MidiCode::NoteOff, &note));
}

}  // namespace velk
