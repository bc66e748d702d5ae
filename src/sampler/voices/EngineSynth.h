#pragma once

#include "plugin/Engine.h"
#include "sampler/voices/ChoirDynamic.h"

namespace velk {

/// The base of an instrument's engine, and the framework's default one. It gives notes their voices but renders none:
/// a subclass does, holding the choir's lock and no other.
///
/// The engine shares the plug-in's lock, under which notes are played, because a parameter may play a note and a note
/// may set a parameter. A voice that is being started may therefore look up its zone.
class EngineSynth : public Engine {
public:
    explicit EngineSynth(Module* owner);

    void initialize() override { choir_.initialize(); }
    bool receive(const Message& /*message*/) override { return false; }
    /// Stops every voice.
    void resume() override;
    /// Allocates when more notes overlap than ever before.
    void playNote(const Note& note) override;

    [[nodiscard]] virtual int getActiveVoiceCount() const;  ///< [any thread]
    [[nodiscard]] ChoirDynamic& getChoir() { return choir_; }

private:
    void allocate(const Note& note);

    ChoirDynamic choir_;
};

}  // namespace velk
