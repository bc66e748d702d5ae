#pragma once

#include "sampler/voices/Choir.h"

namespace velk {

/// A choir that has the product make its voices as they are needed, and keeps the idle ones for later notes.
class ChoirDynamic : public Choir {
public:
    using Choir::Choir;
    ~ChoirDynamic() override { tuneOutOfAll(); }

    /// Also stops the voices and gives them up.
    void reset() override;
    /// Stops the voices beyond the count, from the front of the list.
    void setMaxVoices(int count) override;

    Voice* noteOn(const Note& note) override;
    bool noteOff(const Note& note) override;
    [[nodiscard]] int getActiveVoiceCount() const override;
    int getActiveVoices(Voices& voices) const override;
    void releaseVoices(Voices& voices) const override { voices.clear(); }

    /// Idle or not, in the order in which they were made. Null past the end.
    [[nodiscard]] Voice* getVoice(int index) const;
    [[nodiscard]] Voices::const_iterator begin() const { return voices_.begin(); }
    [[nodiscard]] Voices::const_iterator end() const { return voices_.end(); }

private:
    int stopRivalsOf(const Note& note);
    void stealVoices(int count);
    void silence(Voice& voice);
    Voice* startVoice(Note note);
    Voice* addVoice(const Note& note);
    void moveToKey(Voice& voice, int key);

    Voices voices_;
    int nextSlot_ = 0;
};

}  // namespace velk
