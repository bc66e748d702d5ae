#pragma once

#include "core/bus/Message.h"

namespace velk {

/// A note, a controller movement or a change of tuning.
struct MidiMessage final : MessageOf<MidiMessage, MidiCode> {
    // Two further controllers follow MIDI's own 0 to 127.
    static constexpr int kPitchWheel = 128;
    static constexpr int kChannelPressure = 129;
    static constexpr int kNoController = -1;

    /// A note, with the Note as data, or a change of tuning.
    MidiMessage(Radio* from, Code event, DataWord payload = {}) : MessageOf(from, event, payload) {}
    /// A controller movement.
    MidiMessage(Radio* from, int number, float position, int offset)
        : MessageOf(from, Code::Controller, {}), controller(number), value(position), frameOffset(offset) {}

    int controller = kNoController;
    float value = 0.0f;   ///< 0 to 1.
    int frameOffset = 0;  ///< From the start of the block.
};

}  // namespace velk
