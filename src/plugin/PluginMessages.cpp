// What the plug-in hears and announces: parameters, programs, MIDI and tunings.

#include "plugin/Plugin.h"

#include "core/Keys.h"
#include "core/ScopedValue.h"
#include "core/bus/MidiMessage.h"
#include "core/bus/PluginMessage.h"
#include "core/bus/WindowMessage.h"
#include "gui/Editor.h"
#include "params/MidiMapper.h"
#include "params/Settings.h"
#include "plugin/ControllerRange.h"
#include "plugin/Engine.h"
#include "plugin/Module.h"
#include "sampler/Note.h"
#include "sampler/Tuning.h"
#include "sampler/zones/ZoneManager.h"
#include "storage/File.h"

#include <algorithm>

namespace velk {
namespace {

constexpr int kModulationWheel = 1;
/// Not a real controller: the number under which a program change travels on the bus.
constexpr int kProgramChange = 192;
constexpr int kDataBits = 7;
constexpr int kDataMask = (1 << kDataBits) - 1;
// Two data bytes of 7 bits make 1 << 14 = 16384 wheel positions, so the highest, 16383, comes out
// just under 1.
constexpr float kPitchBendSteps = 1 << (2 * kDataBits);

// Without a zone manager or a current zone the message is dropped, which is no error.
void passToCurrentZone(const Module& module, const Message& message) {
    const ZoneManager* zones = module.getZoneManager();
    if (!zones) return;
    if (const auto zone = zones->getCurrentZone()) zone->receive(message);
}

}  // namespace

// The handler's answer is passed on as it is. For a drag, the answer tells whether the file would
// be accepted; only the first dropped file is looked at, and a sender that is no DragDropTarget
// gets false.
bool Plugin::receive(const Message& message) {
    if (const auto* change = message.as<ParameterMessage>()) return onParameter(*change);
    if (const auto* midi = message.as<MidiMessage>()) return onMidi(*midi);
    if (message.is(WindowCode::DragEntered)) {
        const auto* target = dynamic_cast<const DragDropTarget*>(message.sender);
        return target && canAcceptFile(target->getDroppedFile(0));
    }
    return false;
}

bool Plugin::onParameter(const ParameterMessage& message) {
    // setCurrentProgram() takes this lock again further down, so it has to be one that its holder
    // can re-enter.
    const ScopedLock lock(getLock());
    if (message.is(ParameterCode::ValueChanged) && message.name == Key::CurrentProgram) {
        // The flag is up while updateProgramParameter() writes the index back. The message then
        // counts as handled but selects nothing, or the two methods would call each other in a
        // circle.
        if (!ignoreProgramParameter_) setCurrentProgram(message.data.asInt());
        return true;
    }
    if (message.source != Source::Editor && message.source != Source::Midi) return false;

    const Parameter* parameter = findParameter(getFirstModule(), message.name);
    Editor* editor = getEditor();
    // With an editor open, the change goes to the program selected there; otherwise to the first
    // module's program in the current preset, which is null when there is no preset.
    Program* program = editor ? editor->getSelectedProgram() : getProgram(0);
    if (!parameter || !program) return false;
    // A zone parameter is passed on here, yet the method still answers false for it: only module
    // scope can count as handled.
    if (parameter->getScope() == Scope::Zone) passToCurrentZone(*program->getOwner(), message);
    return parameter->getScope() == Scope::Module && program->receive(message);
}

bool Plugin::onMidi(const MidiMessage& message) {
    if (message.is(MidiCode::NoteOn, MidiCode::NoteOff)) {
        const Note& note = *message.data.asPointer<const Note>();
        // Each engine gets a copy bound to its own module. The note in the message may not be
        // kept, for processNote() points it at a local variable.
        for (auto& module : modules_) module->getEngine()->playNote(Note(module.get(), note));
        return true;
    }
    if (!message.is(MidiCode::Controller) || message.controller != kProgramChange) return false;
    setCurrentProgram(static_cast<int>(message.value * kDataMask));
    return true;
}

Program* Plugin::getProgram(int moduleIndex) const {
    const auto preset = getCurrentPreset();
    return preset ? preset->getProgram(moduleIndex) : nullptr;
}

ZoneManager* Plugin::getZoneManager(int moduleIndex) const {
    const ScopedLock lock(getLock());
    const Program* program = getProgram(moduleIndex);
    return program ? program->getZoneManager() : nullptr;
}

// The selection may end on another program than the one asked for, so the index is compared before
// anything is announced. The parameter is then set from the program really in use, which takes a
// refused index back out of it.
void Plugin::setCurrentProgram(int index) {
    const ScopedLock lock(getLock());
    selectProgram(index);
    if (index == getCurrentProgramIndex()) announceProgram();
    updateProgramParameter();
}

void Plugin::announceProgram() {
    if (!initialized_) return;
    const int index = getCurrentProgramIndex();
    Editor* editor = getEditor();
    broadcast(PluginMessage(this, PluginCode::ProgramSelected, index));
    if (editor) editor->updateProgram(index);
    broadcast(WindowMessage(this, WindowCode::Redraw, editor));
}

void Plugin::updateProgramParameter() {
    // onParameter() reads this flag, so it must be up before the value is set and stay up until
    // the setting is done.
    const ScopedValue ignoring(ignoreProgramParameter_, true);
    if (Settings* settings = getSettings()) {
        settings->setLong(Key::CurrentProgram, getCurrentProgramIndex(), Source::Internal);
    }
}

void Plugin::setModified(bool modified) {
    const ScopedLock lock(getLock());
    // The qualified name reaches the base class; without it the method would call itself.
    PresetsLibrary::setModified(modified);
    broadcast(PluginMessage(this, modified ? PluginCode::PresetsModified : PluginCode::PresetsClean));
}

void Plugin::refreshPrograms() {
    Plugin::resume();
    PresetsLibrary::refreshPrograms();
}

// Statuses without a case are ignored. Channel pressure and pitch bend become controllers with
// numbers of their own, so they can be mapped to parameters like any other.
void Plugin::processMidiEvent(const MidiEvent& event) {
    switch (event.getStatus()) {
    case MidiStatus::NoteOn:
    case MidiStatus::NoteOff: processNote(event); break;
    case MidiStatus::Controller:
        processController(event.data1, normalizeMidiValue(event.data2), event.deltaFrames);
        break;
    case MidiStatus::ChannelPressure:
        processController(MidiMessage::kChannelPressure, normalizeMidiValue(event.data1), event.deltaFrames);
        break;
    case MidiStatus::PitchBend: {
        // The low seven bits come first: data1 = 0 and data2 = 64 give 64 << 7 = 8192, and 8192 /
        // 16384 = 0.5, the wheel at rest.
        const int position = event.data1 | event.data2 << kDataBits;
        processController(MidiMessage::kPitchWheel, static_cast<float>(position) / kPitchBendSteps, event.deltaFrames);
        break;
    }
    }
}

void Plugin::processNote(const MidiEvent& event) {
    const int velocity = event.data2 & kDataMask;
    // MIDI lets a note-on with velocity 0 stand for a note-off, so it is turned into one here and
    // the engines need not know of it.
    const bool isOn = event.getStatus() == MidiStatus::NoteOn && velocity > 0;
    Note note(nullptr);
    note.setMidiEvent(isOn ? MidiStatus::NoteOn : MidiStatus::NoteOff, event.getChannel(), event.data1 & kDataMask,
                      velocity, event.detune, event.deltaFrames, event.noteLength);
    receive(MidiMessage(this, isOn ? MidiCode::NoteOn : MidiCode::NoteOff, &note));
}

void Plugin::processController(int controller, float value, int frameOffset) {
    // In a block of 512 frames, -3 becomes 0 and 600 becomes 511. The inner max keeps the upper
    // bound from falling to -1 at block size 0, where std::clamp would be undefined.
    frameOffset = std::clamp(frameOffset, 0, std::max(getBlockSize() - 1, 0));
    if (Parameter* parameter = midiMapper_->getTarget(controller)) {
        value = mapControllerValue(*parameter, value, midiMapper_->getRangeMode(controller),
                                   midiMapper_->getInvert(controller));
        driveParameter(*parameter, value, frameOffset);
    }

    const MidiMessage message(this, controller, value, frameOffset);
    midiMapper_->receive(message);
    // The mapper and the editor hear of the controller whether or not it drives a parameter.
    if (Editor* editor = getEditor()) editor->receive(message);

    if (controller != kModulationWheel) return;
    for (auto& module : modules_) module->getEngine()->setModulation(value);
}

void Plugin::driveParameter(Parameter& parameter, float value, int frameOffset) {
    const ScopedLock lock(getLock());
    // A name and a clone index are not enough to tell parameters in nested clones apart; a place in the host list is.
    const int position = parameter.getHostIndex();
    // Every module follows, not just the one that owns the parameter. The parameter itself is left
    // out of the loop and set once, after its counterparts; a module with nothing at that place
    // has no counterpart to set.
    for (auto& module : modules_) {
        Settings& settings = *module->getSettings();
        Parameter* counterpart = settings.getHostParameter(position);
        settings.schedule(parameter.getName(), frameOffset, value);
        if (counterpart && counterpart != &parameter) counterpart->setNormalized(value, Source::Midi);
    }
    parameter.setNormalized(value, Source::Midi);
}

int Plugin::getMidiController(Parameter* parameter) const {
    return midiMapper_->getController(parameter);
}

void Plugin::mapController(int controller, Parameter* parameter) {
    midiMapper_->map(controller, parameter);
}

void Plugin::unmapParameter(Parameter* parameter) {
    // Mapping a controller to null is what removes its parameter.
    mapController(getMidiController(parameter), nullptr);
}

int Plugin::getTuningCount() const {
    const ScopedLock lock(getLock());
    return tunings_.getCount();
}

int Plugin::getCurrentTuningIndex() const {
    const ScopedLock lock(getLock());
    return tunings_.getCurrentIndex();
}

std::string Plugin::getCurrentTuningName() const {
    return getCurrentTuning().getDescription();
}

double Plugin::getNoteFrequency(int key, double cents) const {
    return getCurrentTuning().getFrequency(key, cents);
}

std::string Plugin::getTuningName(int index) const {
    const ScopedLock lock(getLock());
    const Tuning* tuning = tunings_.get(index);
    return tuning ? tuning->getDescription() : std::string();
}

void Plugin::selectTuning(int index) {
    const ScopedLock lock(getLock());
    // An index outside the list changes nothing and announces nothing.
    if (tunings_.select(index)) broadcast(MidiMessage(this, MidiCode::TuningChanged));
}

int Plugin::addTuning(const Tuning& tuning) {
    const ScopedLock lock(getLock());
    tunings_.add(tuning);
    broadcast(MidiMessage(this, MidiCode::TuningChanged));
    // Adding also selects, so the current index is that of the tuning just added, or of the equal
    // one that was already listed.
    return tunings_.getCurrentIndex();
}

}  // namespace velk
