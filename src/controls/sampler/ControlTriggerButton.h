#pragma once

#include "controls/buttons/ControlValueButton.h"

namespace velk {

class Note;
struct SampleDrop;

/// A pad that stands for the zone of its clone index. A click plays it, the louder the higher up; a note of its key
/// lights it; a dropped sample becomes the zone's. It is made for a module whose engine is an EngineSynth.
class ControlTriggerButton : public ControlValueButton<float> {
public:
    explicit ControlTriggerButton(Editor* editor);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    /// Listens to the owner's engine.
    void initialize() override;
    bool receive(const Message& message) override;
    /// [any thread] On at any velocity.
    [[nodiscard]] ButtonState getState() const override;

private:
    void onNote(const Note& note, bool isOn);
    bool onMouse(const WindowMessage& event);
    void onDrop(const SampleDrop& drop);
    void play(float level);

    /// From its own note on to its own note off, whatever else sets the parameter in between.
    CopyableAtomic<bool> playing_ = false;
};

}  // namespace velk
