#pragma once

#include "core/bus/MidiMessage.h"
#include "gui/EditorTask.h"
#include "params/MidiMapper.h"

#include <array>
#include <atomic>
#include <memory>

namespace velk {

/// Moves the controls to which the controls file assigns a MIDI controller.
class MidiRemote {
public:
    explicit MidiRemote(Editor& editor);

    /// [editor thread]
    void map(int controller, ControlValue* control) { mapper_->map(controller, control); }
    /// [editor thread]
    void unmap(ControlValue* control);
    /// [any thread, audio included] The control takes the controller's latest position on the editor's thread.
    void noteMovement(const MidiMessage& movement);

private:
    static constexpr int kControllerCount = MidiMessage::kChannelPressure + 1;
    static constexpr float kUnmoved = -1.0f;

    void moveControls();

    Editor& editor_;
    std::unique_ptr<MidiMapper<ControlValue*>> mapper_;
    std::array<std::atomic<float>, kControllerCount> positions_;
    EditorTask moveControls_;
};

}  // namespace velk
