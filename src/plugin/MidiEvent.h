#pragma once

#include <cstdint>

namespace velk {

/// The upper half of a MIDI status byte.
enum class MidiStatus : std::uint8_t {
    NoteOff = 0x80,
    NoteOn = 0x90,
    Controller = 0xB0,
    ChannelPressure = 0xD0,
    PitchBend = 0xE0,
};

/// Maps a data byte of 0..127 to 0..1.
constexpr float normalizeMidiValue(int value) {
    return static_cast<float>(value) * (1.0f / 127.0f);
}

/// One MIDI message from the host, whatever the plug-in format.
struct MidiEvent {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    int deltaFrames = 0;  ///< The position in the coming block.
    int detune = 0;       ///< Cents.
    int noteLength = 0;   ///< Frames; 0 when unknown.

    [[nodiscard]] MidiStatus getStatus() const { return static_cast<MidiStatus>(status & 0xF0); }
    [[nodiscard]] int getChannel() const { return status & 0x0F; }
};

}  // namespace velk
