/*
 * Gives notes their voices and takes them back. A note-on silences the voices that share its key
 * or slot, steals one if the choir is still full, then restarts an idle voice or makes a new one.
 * A stolen voice leaves its key marked held, and a note-off offers its voice to such a key before
 * letting it stop.
 */
#include "sampler/voices/ChoirDynamic.h"

#include "core/Mission.h"
#include "plugin/PluginInfo.h"

#include <algorithm>
#include <iterator>

namespace velk {
namespace {

constexpr bool kImmediately = true;

bool isActive(const SharedObjectPtr<Voice>& voice) {
    return !voice->isIdle();
}

}  // namespace

void ChoirDynamic::reset() {
    for (const auto& voice : voices_) voice->stop(Note(getOwner()), kImmediately);
    voices_.clear();
    Choir::reset();
}

void ChoirDynamic::setMaxVoices(int count) {
    Choir::setMaxVoices(count);
    // Six active voices under a new maximum of 4 lose two; a negative difference silences none.
    stealVoices(getActiveVoiceCount() - getMaxVoices());
}

Voice* ChoirDynamic::noteOn(const Note& note) {
    if (!isMidiKey(note.getKey()) || getMaxVoices() == 0) return nullptr;
    // Rivals are left out of the count, so with 8 of 8 voices active, a repeated key leaves 7
    // others and steals nothing.
    if (stopRivalsOf(note) >= getMaxVoices()) {
        if (!isStealing()) return nullptr;
        stealVoices(1);
    }
    // Comes after the silencing, which would have turned a repeated key from sounding to held.
    setKeyState(note.getKey(), KeyState::Sounding);
    return startVoice(note);
}

/// Stops the voices that have the note's key or its slot, and counts the others that are active.
int ChoirDynamic::stopRivalsOf(const Note& note) {
    int others = 0;
    for (const auto& voice : voices_) {
        if (voice->isIdle()) continue;
        const Note& played = voice->getNote();
        const bool sharesSlot = note.getVoiceSlot() >= 0 && played.getVoiceSlot() == note.getVoiceSlot();
        if (played.getKey() == note.getKey() || sharesSlot)
            silence(*voice);
        else
            ++others;
    }
    return others;
}

void ChoirDynamic::stealVoices(int count) {
    for (const auto& voice : voices_) {
        if (isActive(voice) && count-- > 0) silence(*voice);
    }
}

/// The voice's key, if it is still down, may get a voice back later.
void ChoirDynamic::silence(Voice& voice) {
    const int key = voice.getNote().getKey();
    if (getKeyState(key) == KeyState::Sounding) setKeyState(key, KeyState::Held);
    voice.stop(Note(getOwner()), kImmediately);
}

Voice* ChoirDynamic::startVoice(Note note) {
    if (note.getVoiceSlot() == Note::kNoVoiceSlot) note.setVoiceSlot(nextSlot_);

    const auto idle = std::ranges::find_if_not(voices_, isActive);
    Voice* voice = idle != voices_.end() ? idle->get() : nullptr;
    if (voice)
        voice->start(note);
    else
        voice = addVoice(note);

    // The remainder is defined because noteOn() turns notes away when the maximum is 0. With a
    // maximum of 4, slot 3 is followed by 0.
    if (voice) nextSlot_ = (nextSlot_ + 1) % getMaxVoices();
    return voice;
}

/// A new voice that declines the note is not kept.
Voice* ChoirDynamic::addVoice(const Note& note) {
    auto voice = Mission::getPluginInfo().createVoice(getOwner(), note.getVoiceSlot(), note);
    if (!voice) return nullptr;
    voice->start(note);
    return isActive(voice) ? voices_.emplace_back(std::move(voice)).get() : nullptr;
}

bool ChoirDynamic::noteOff(const Note& note) {
    const int key = note.getKey();
    // Must precede the search, which starts at this key and would find it if it were still held.
    // With one voice and the default priority, pressing 60 and then 64 leaves 60 held; releasing
    // 64 finds 60 below it, and the voice moves there.
    setKeyState(key, KeyState::Up);
    const auto successor = findSuccessor(key);

    bool played = false;
    for (const auto& voice : voices_) {
        if (voice->isIdle() || voice->getNote().getKey() != key) continue;
        played = true;
        if (successor)
            moveToKey(*voice, *successor);
        else
            voice->stop(note, !kImmediately);
    }
    return played;
}

void ChoirDynamic::moveToKey(Voice& voice, int key) {
    Note moved = voice.getNote();
    moved.setKey(key);
    setKeyState(key, KeyState::Sounding);
    voice.setNote(moved);
}

int ChoirDynamic::getActiveVoiceCount() const {
    return static_cast<int>(std::ranges::count_if(voices_, isActive));
}

int ChoirDynamic::getActiveVoices(Voices& voices) const {
    std::ranges::copy_if(voices_, std::back_inserter(voices), isActive);
    return static_cast<int>(voices.size());
}

Voice* ChoirDynamic::getVoice(int index) const {
    // A negative index becomes a huge unsigned one and so yields null.
    const auto position = static_cast<std::size_t>(index);
    return position < voices_.size() ? voices_[position].get() : nullptr;
}

}  // namespace velk
