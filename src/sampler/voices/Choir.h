#pragma once

#include "core/SharedObjectPtr.h"
#include "core/bus/Radio.h"
#include "sampler/voices/Voice.h"

#include <array>
#include <atomic>
#include <optional>
#include <vector>

namespace velk {

/// Shares out voices among notes. The base class keeps the settings and the state of the keys.
///
/// It never takes its own lock: those who reach it from several threads do, with a `std::scoped_lock`. Whoever needs
/// the plug-in's lock as well takes that one first.
class Choir : public Radio {
public:
    using Voices = std::vector<SharedObjectPtr<Voice>>;

    /// The held key, of those left without a voice, to which the voice of a released key moves.
    enum class KeyPriority { None = 0, Above = 1, Below = 2, AboveElseBelow = 3, BelowElseAbove = 4 };

    /// Follows the parameter "SustainVoices".
    explicit Choir(Module* owner);

    bool receive(const Message& message) override;

    void lock() const { lock_.enter(); }
    void unlock() const { lock_.leave(); }

    /// Lets go of every key and of the sustain.
    virtual void reset();
    virtual void setMaxVoices(int count);
    [[nodiscard]] int getMaxVoices() const { return maxVoices_; }
    /// Only stored here. [any thread]
    virtual void setSustain(int sustain) { sustain_ = sustain; }
    [[nodiscard]] int getSustain() const { return sustain_; }
    /// Whether a note beyond the maximum takes the voice of another, or is dropped.
    void setStealing(bool stealing) { stealing_ = stealing; }
    [[nodiscard]] bool isStealing() const { return stealing_; }
    void setKeyPriority(KeyPriority priority) { keyPriority_ = priority; }

    /// The voice that plays the note; null when it is dropped, as a key outside MIDI's range always is.
    virtual Voice* noteOn(const Note& note) = 0;
    /// Whether a voice was playing the key.
    virtual bool noteOff(const Note& note) = 0;
    [[nodiscard]] virtual int getActiveVoiceCount() const = 0;
    /// Appends the voices that are not idle, and answers the list's size. Allocates only when the list must grow.
    virtual int getActiveVoices(Voices& voices) const = 0;
    /// Hands them back, which empties the list.
    virtual void releaseVoices(Voices& voices) const = 0;

protected:
    enum class KeyState {
        Up = 0,
        Held = 1,  ///< Still down, but its voice was taken.
        Sounding = 2,
    };

    /// Keys outside MIDI's range are always up.
    [[nodiscard]] KeyState getKeyState(int key) const { return isMidiKey(key) ? keys_[key] : KeyState::Up; }
    void setKeyState(int key, KeyState state);
    /// The held key that the key priority picks when `key` is released.
    [[nodiscard]] std::optional<int> findSuccessor(int key) const;

private:
    [[nodiscard]] std::optional<int> findHeldKey(int from, int step) const;

    int maxVoices_ = 8;
    bool stealing_ = true;
    KeyPriority keyPriority_ = KeyPriority::BelowElseAbove;
    std::atomic<int> sustain_ = 0;
    std::array<KeyState, kMidiKeyCount> keys_{};
    mutable CriticalSection lock_;
};

}  // namespace velk
