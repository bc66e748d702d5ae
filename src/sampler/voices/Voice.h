#pragma once

#include "core/SharedObject.h"
#include "core/bus/Radio.h"
#include "sampler/Note.h"

namespace velk {

class IOPin;

/// Plays one note at a time. The base class keeps the note and makes no sound; a product overrides start(), render()
/// and stop(). Everything here runs under the lock of the voice's Choir.
class Voice : public Radio, public SharedObject {
public:
    enum class State { Playing = 1, Idle = 4 };

    /// The voice is idle until it is started.
    Voice(Module* owner, int slot, const Note& note) : Radio(owner), slot_(slot), note_(note) {}
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    virtual void start(const Note& note);
    /// Goes on sounding, legato, with another note.
    virtual void setNote(const Note& note) { note_ = note; }
    virtual void moveNote(const Note& note) { note_ = note; }
    /// False when there is no sound, and then no frame of `output` is valid. [audio thread]
    virtual bool render(int frames, IOPin& output);
    /// Unless it must stop at once, a voice with a release phase stays playing until that has ended.
    virtual void stop(const Note& noteOff, bool immediately);

    [[nodiscard]] int getSlot() const { return slot_; }
    [[nodiscard]] State getState() const { return state_; }
    [[nodiscard]] bool isIdle() const { return state_ == State::Idle; }
    [[nodiscard]] const Note& getNote() const { return note_; }

private:
    int slot_;
    State state_ = State::Idle;
    Note note_;
};

}  // namespace velk
