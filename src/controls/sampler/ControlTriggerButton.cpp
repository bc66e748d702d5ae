/*
 * Turns clicks on a pad into notes by way of the pad's parameter. A mouse press sets the parameter
 * with the source Editor, and when that change comes back to receive(), play() sends the note to
 * the engine. Notes heard from the engine set the same parameter with the source Midi, which
 * lights the pad without playing it again.
 */
#include "controls/sampler/ControlTriggerButton.h"

#include "core/bus/MidiMessage.h"
#include "plugin/Engine.h"
#include "plugin/Module.h"
#include "sampler/Note.h"
#include "sampler/zones/SampleDrop.h"
#include "sampler/zones/ZoneManager.h"

#include <algorithm>

namespace velk {
namespace {

constexpr std::uint64_t kDroppedSamples = 4;
/// Lights the first pad; the next keys light the next pads.
constexpr int kFirstPadKey = 36;
/// Every pad plays this key. The voice slot tells which pad it was.
constexpr int kPlayedKey = 60;
/// Marks the notes that pads play, which light none.
constexpr int kPadIdentifier = 2;

}  // namespace

ControlTriggerButton::ControlTriggerButton(Editor* editor) : ControlValueButton(editor) {
    setFlags(ControlFlag::AcceptsDrops);
    setDropTypes(kDroppedSamples);
}

std::unique_ptr<Control> ControlTriggerButton::clone() const {
    return std::make_unique<ControlTriggerButton>(*this);
}

void ControlTriggerButton::initialize() {
    ControlValueButton::initialize();
    if (const Module* owner = getOwner()) tuneIn(owner->getEngine());
}

ButtonState ControlTriggerButton::getState() const {
    const auto* parameter = getParameter();
    // Compares with the off value because a press stores its level, which may be anything up to 1.
    // Without a parameter the pad is off.
    return parameter && parameter->getValue() != getOffValue() ? ButtonState::On : ButtonState::Off;
}

bool ControlTriggerButton::receive(const Message& message) {
    if (message.is(MidiCode::NoteOn, MidiCode::NoteOff)) {
        onNote(*message.data.asPointer<const Note>(), message.is(MidiCode::NoteOn));
        return true;
    }
    if (const auto drop = SampleDrop::from(message)) {
        onDrop(*drop);
        return true;
    }
    // Does not return: the change goes on to the base class as well.
    if (message.is(ParameterCode::ValueChanged, ParameterCode::Reset)) {
        const auto& change = *message.as<ParameterMessage>();
        // The source test breaks the loop with onNote(), and the clone index picks this pad among
        // the clones that share the parameter.
        if (change.source == Source::Editor && change.cloneIndex == getCloneIndex() && isFromOwnParameter(change))
            play(change.value);
    }
    const auto* event = message.as<WindowMessage>();
    return (event && onMouse(*event)) || ControlValueButton::receive(message);
}

void ControlTriggerButton::onNote(const Note& note, bool isOn) {
    // Key 38 lights the pad with clone index 2. Without the identifier test, each pad's own note
    // on key 60 would light the pad with index 24.
    if (note.getIdentifier() != kPadIdentifier && note.getKey() == kFirstPadKey + getCloneIndex())
        setState(isOn ? ButtonState::On : ButtonState::Off, Source::Midi);
}

/// The mouse only sets the parameter, whose change comes back and plays the note.
bool ControlTriggerButton::onMouse(const WindowMessage& event) {
    switch (event.getCode()) {
    case WindowCode::LeftDown:
    case WindowCode::LeftDoubleClick:
    case WindowCode::RightDown:
    case WindowCode::RightDoubleClick: {
        const auto height = static_cast<float>(std::max(getLocalRect().getHeight(), 1));
        // The top edge gives 1; at a height of 100, y = 25 gives 0.75.
        setStateValue(ButtonState::On, 1.0f - static_cast<float>(event.point.y) / height, Source::Editor);
        return true;
    }
    case WindowCode::LeftUp:
    case WindowCode::RightUp:
        setState(ButtonState::Off, Source::Editor);
        // Normally the change above has come back and ended the note. If it has not, for instance
        // because a MIDI note off had already reset the parameter, the note is ended here.
        if (playing_) play(0.0f);
        return true;
    default: return false;
    }
}

void ControlTriggerButton::play(float level) {
    // Cuts off the fraction, so a level too small for velocity 1 becomes a note off.
    const auto velocity = static_cast<int>(level * Note::kMaxVelocity);
    playing_ = velocity > 0;

    Note note(getOwner());
    note.setMidiEvent(velocity > 0 ? MidiStatus::NoteOn : MidiStatus::NoteOff, 0, kPlayedKey, velocity, 0, 0, 0);
    // All pads play the same key, so the slot has to be set before the note goes to the engine.
    note.setVoiceSlot(getCloneIndex());
    note.setIdentifier(kPadIdentifier);
    if (const Module* owner = getOwner()) owner->getEngine()->playNote(note);
}

void ControlTriggerButton::onDrop(const SampleDrop& drop) {
    const auto imported = SampleUse::ofFile(drop.file);
    if (const ZoneManager* zones = getZoneManager()) {
        // Replaces the sample of an existing zone and inserts none; without a zone of that index
        // the pad stays as it was.
        if (const auto zone = zones->getZone(getCloneIndex())) zone->setSample(imported.getId());
    }
    redraw();
}

}  // namespace velk
