/*
 * Applies MIDI controller movements to the mapped controls in two steps. `noteMovement` stores the
 * position in an atomic slot and posts a task; `moveControls` later empties the slots and sets the
 * controls. A slot holds one value, so quick movements between two runs collapse into the latest.
 */
#include "gui/editor/MidiRemote.h"

#include "controls/ControlValue.h"
#include "controls/panels/ControlHelp.h"
#include "gui/Editor.h"

namespace velk {

MidiRemote::MidiRemote(Editor& editor)
    : editor_(editor), mapper_(std::make_unique<MidiMapper<ControlValue*>>(editor.getOwner())),
      moveControls_(&editor, [this] { moveControls(); }) {
    for (auto& position : positions_) position = kUnmoved;
}

void MidiRemote::unmap(ControlValue* control) {
    mapper_->map(mapper_->getController(control), nullptr);
}

void MidiRemote::noteMovement(const MidiMessage& movement) {
    if (movement.controller >= kControllerCount || !mapper_->getTarget(movement.controller)) return;
    positions_[static_cast<std::size_t>(movement.controller)] = movement.value;
    moveControls_.post();
}

void MidiRemote::moveControls() {
    for (int controller = 0; controller < kControllerCount; ++controller) {
        // The exchange comes before the target check, so a position whose mapping has gone is
        // discarded and cannot reach a control mapped later.
        const float position = positions_[static_cast<std::size_t>(controller)].exchange(kUnmoved);
        ControlValue* control = mapper_->getTarget(controller);
        if (position == kUnmoved || !control) continue;
        if (ControlHelp* help = editor_.getHelpControl()) {
            help->setControl(control);
            help->scheduleHide();  // No pointer will leave the control to end the readout.
        }
        // The help readout already points at the control when its value changes.
        control->setNormalizedValue(position);
    }
}

}  // namespace velk
