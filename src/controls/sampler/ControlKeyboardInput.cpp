// What the keyboard does with notes, the mouse, its menu and drops.

#include "controls/sampler/ControlKeyboard.h"

#include "core/Keys.h"
#include "core/Rounding.h"
#include "core/bus/MidiMessage.h"
#include "gui/Editor.h"
#include "gui/PopupMenu.h"
#include "params/Settings.h"
#include "plugin/Plugin.h"
#include "sampler/zones/SampleDrop.h"
#include "sampler/zones/ZoneManager.h"

namespace velk {
namespace {

constexpr int kTuningMenu = 0;
// Keeps the tunings' item numbers apart from the submenu's 0. receive() subtracts it again, so
// item 1 selects tuning 0.
constexpr int kFirstTuning = 1;

/// Has the zone play just that region, at its own pitch on the middle key.
void playRegion(Zone& zone, const Region& region) {
    const Range<int> keys = zone.getKeyRange();
    zone.setLong(Key::SampleStart, region.start);
    zone.setLong(Key::SampleDisplayStart, region.start);
    zone.setLong(Key::SampleEnd, region.end);
    zone.setLong(Key::SampleDisplayEnd, region.end);
    zone.setBool(Key::SampleLoopOn, false);
    // Rounds down: the keys 60 to 63 give the root note 61.
    zone.setLong(Key::WaveRootNote, (keys.low + keys.high) / 2);
    zone.activate();
}

}  // namespace

bool ControlKeyboard::receive(const Message& message) {
    // Does not return: a note message runs on through the tests below.
    if (message.is(MidiCode::NoteOn, MidiCode::NoteOff))
        onNote(*message.data.asPointer<const Note>(), message.is(MidiCode::NoteOn));
    if (message.is(ControlCode::MenuCommand)) {
        if (Plugin* plugin = getPlugin()) plugin->selectTuning(message.data.asInt() - kFirstTuning);
        return true;
    }
    if (const auto drop = SampleDrop::from(message)) return onDrop(*drop);

    const auto* event = message.as<WindowMessage>();
    // A drag gets the event first, the piano keys get what it leaves, and the base class gets the
    // rest.
    return (event && (handleDrag(*event) || onMouse(*event))) || Control::receive(message);
}

// Notes from the engine

void ControlKeyboard::onNote(const Note& note, bool isOn) {
    // Stored before setKeyPressed() asks for the update that reads it.
    if (isOn && notes_.contains(note.getKey())) lastHeardNote_ = note.getKey();
    setKeyPressed(note.getKey(), isOn);
}

void ControlKeyboard::update() {
    Control::update();
    invalidateChangedKeys();

    // Taking and clearing in one step handles a note once. Of several notes between two updates
    // only the last counts, and it is dropped even without Alt, so pressing Alt later does not
    // pick an old note.
    const int note = lastHeardNote_.exchange(kNoNote);
    const bool picksRoot = note != kNoNote && System::isKeyDown(System::VirtualKey::Alt) && getEditor()->hasFocus();
    // Playing a note while Alt is held in the focused editor makes it the root note.
    if (picksRoot && getSettings()) getSettings()->setLong(Key::WaveRootNote, note, Source::Editor);
}

// The mouse

bool ControlKeyboard::onMouse(const WindowMessage& event) {
    switch (event.getCode()) {
    case WindowCode::LeftDown:
    case WindowCode::LeftDoubleClick:
    case WindowCode::RightDown:
    // False when the press hits no key or a key that is already down, so that the event goes on to
    // the base class.
    case WindowCode::RightDoubleClick: return isEditable() && pressKeyAt(event.point);
    case WindowCode::PointerDragged:
        // Glides only if the drag began with a press on a key; the event is used up either way.
        if (mouseNote_) glideTo(event.point);
        return true;
    case WindowCode::LeftUp:
    case WindowCode::RightUp:
        if (mouseNote_) playMouseNote(std::nullopt, getVelocity(*mouseNote_, event.point));
        return true;
    default: return false;
    }
}

bool ControlKeyboard::pressKeyAt(Point point) {
    const auto note = noteAt(point);
    // A key that already sounds, for example because the engine plays it, is not struck a second
    // time, and the mouse does not take over its release.
    if (!note || isKeyPressed(*note)) return false;
    playMouseNote(note, getVelocity(*note, point));
    return true;
}

void ControlKeyboard::glideTo(Point point) {
    const auto note = noteAt(point);
    // Beyond the keys the last note keeps sounding until the button is released. Moving within one
    // key does not strike it again.
    if (note && note != mouseNote_) playMouseNote(note, getVelocity(*note, point));
}

/// Ends the note before it.
void ControlKeyboard::playMouseNote(std::optional<int> note, int velocity) {
    // The new note is stored first, then the old one ends before the new one starts. Without a new
    // note, as on release, only the note off is sent.
    if (const auto previous = std::exchange(mouseNote_, note)) send(MidiStatus::NoteOff, *previous, velocity);
    if (note) send(MidiStatus::NoteOn, *note, velocity);
}

void ControlKeyboard::send(MidiStatus status, int key, int velocity) {
    const bool isOn = status == MidiStatus::NoteOn;
    Note note(getOwner());
    // The message below points to this local note, which lives only until send() returns.
    note.setMidiEvent(status, 0, key, velocity, 0, 0, 0);
    if (Plugin* plugin = getPlugin())
        plugin->receive(MidiMessage(this, isOn ? MidiCode::NoteOn : MidiCode::NoteOff, &note));
    // Lights the key directly, without waiting for the engine to report the note.
    setKeyPressed(key, isOn);
}

int ControlKeyboard::getVelocity(int note, Point point) const {
    // At least 1, so that a key without height does not divide by zero.
    const int length = std::max(getKeyRect(note).getHeight(), 1);
    // Key rectangles start at y = 0, so point.y is already the depth within the key. Halfway down
    // gives half of kMaxVelocity; points above or below the key are clamped to its ends.
    return roundToInt(std::clamp(point.y, 0, length) * static_cast<double>(Note::kMaxVelocity) / length);
}

// Tunings

std::string ControlKeyboard::getTooltip() const {
    const Plugin* plugin = getPlugin();
    return "Keyboard Tuning: " + (plugin ? plugin->getCurrentTuningName() : std::string());
}

void ControlKeyboard::buildContextMenu(PopupMenu& menu, Point point) {
    const Plugin* plugin = getPlugin();
    if (PopupMenu* tunings = plugin ? menu.addSubmenu({this, kTuningMenu, "Keyboard Tuning"}) : nullptr) {
        // The first empty name ends the list of tunings.
        for (int index = 0; !plugin->getTuningName(index).empty(); ++index) {
            tunings->addItem({this, kFirstTuning + index, plugin->getTuningName(index),
                              checkedIf(index == plugin->getCurrentTuningIndex())});
        }
    }
    menu.addSeparator();
    Control::buildContextMenu(menu, point);
}

// Drops

std::optional<Range<int>> ControlKeyboard::rangeAt(Point point) const {
    const auto note = noteAt(point);
    if (!note || !isVisible()) return std::nullopt;
    // A drop covers a single key: over note 60 the range is 60 to 60.
    return Range<int>{*note, *note};
}

bool ControlKeyboard::onDrop(const SampleDrop& drop) {
    const auto keys = getDragRange();
    ZoneManager* zones = getZoneManager();
    // Checked before the import, so that a drop beside the keys loads no file.
    if (!keys || !zones) return false;
    const auto imported = SampleUse::ofFile(drop.file);
    if (!imported) return false;

    // Held until the end, so that the new zone is looked up and set up under the same lock that
    // covers its insertion.
    const ScopedLock lock(zones->getLock());
    const auto zone = zones->getZone(zones->insertZone(*keys, imported.getId()));
    // An empty region leaves the zone as insertZone() made it.
    if (zone && drop.region.start < drop.region.end) playRegion(*zone, drop.region);
    redraw();
    return true;
}

}  // namespace velk
