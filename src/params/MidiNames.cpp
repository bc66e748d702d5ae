/*
 * Turns note and controller numbers into the names that a user reads. Everything is looked up in
 * two constant tables and there is no state. One table of twelve names serves both for naming
 * notes and for telling black keys from white, so its spelling matters to both. Numbers without a
 * name give an empty string, except in the display variant, which makes up a label.
 */
#include "params/MidiNames.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velk {
namespace {

constexpr int kNotesPerOctave = 12;
// Note 0 is C-2, which makes note 60 C3: 60 / 12 - 2 = 3.
constexpr int kLowestOctave = -2;

// Indexed by semitones above C, so the order is fixed.
constexpr std::array<std::string_view, kNotesPerOctave> kPitchClasses{"C",  "C#", "D",  "D#", "E",  "F",
                                                                      "F#", "G",  "G#", "A",  "A#", "B"};

struct NamedController {
    unsigned number;
    std::string_view name;
};

// Numbers that are not listed count as unnamed. The last two lie beyond the 0..127 of MIDI and
// stand for messages that are not control changes.
constexpr auto kControllers = std::to_array<NamedController>({
    {0, "Bank Select"},
    {1, "Modulation Wheel"},
    {2, "Breath Contoller"},
    {4, "Foot Controller"},
    {5, "Portamento Time"},
    {6, "Data Entry MSB"},
    {7, "Main Volume"},
    {8, "Balance"},
    {10, "Pan"},
    {12, "Effect Control 1"},
    {13, "Effect Control 2"},
    {16, "General Purpose Controller 1"},
    {17, "General Purpose Controller 2"},
    {18, "General Purpose Controller 3"},
    {19, "General Purpose Controller 4"},
    {64, "Damper Pedal (Sustain)"},
    {65, "Portamento"},
    {66, "Sostenuto"},
    {67, "Soft Pedal"},
    {68, "Legato Footswitch"},
    {69, "Hold 2"},
    {70, "Sound Controller 1"},
    {71, "Sound Controller 2"},
    {72, "Sound Controller 3"},
    {73, "Sound Controller 4"},
    {74, "Sound Controller 5"},
    {75, "Sound Controller 6"},
    {76, "Sound Controller 7"},
    {77, "Sound Controller 8"},
    {78, "Sound Controller 9"},
    {79, "Sound Controller 10"},
    {80, "General Purpose Controller 5"},
    {81, "General Purpose Controller 6"},
    {82, "General Purpose Controller 7"},
    {83, "General Purpose Controller 8"},
    {84, "Portamento Control"},
    {91, "Effects 1 Depth"},
    {92, "Effects 2 Depth"},
    {93, "Effects 3 Depth"},
    {94, "Effects 4 Depth"},
    {95, "Effects 5 Depth"},
    {96, "Data Increment"},
    {97, "Data Decrement"},
    {98, "Non-Registered Parameter Number LSB"},
    {99, "Non-Registered Parameter Number MSB"},
    {100, "Registered Parameter Number LSB"},
    {101, "Registered Parameter Number MSB"},
    {128, "Pitch Wheel"},
    {129, "Aftertouch"},
});

std::string_view pitchClassOf(int note) {
    // The remainder of a negative number is negative in C++, so twelve is added before the second
    // one: -1 gives -1, then 11, which is B.
    return kPitchClasses[static_cast<std::size_t>((note % kNotesPerOctave + kNotesPerOctave) % kNotesPerOctave)];
}

}  // namespace

bool isWhiteKey(int note) {
    return !isBlackKey(note);
}

bool isBlackKey(int note) {
    // Relies on black keys being spelled with a sharp; a flat in the table would turn its key
    // white.
    return pitchClassOf(note).ends_with('#');
}

std::string noteName(int note) {
    // Division rounds towards zero, so -1 would otherwise land in the same octave as note 0.
    if (note < 0) return {};
    return std::string(pitchClassOf(note)) + std::to_string(note / kNotesPerOctave + kLowestOctave);
}

std::string controllerName(unsigned controller) {
    const auto* found = std::ranges::find(kControllers, controller, &NamedController::number);
    // Callers can tell an unnamed controller by the empty result; a named one reads like "7: Main
    // Volume".
    if (found == kControllers.end()) return {};
    return std::to_string(controller) + ": " + std::string(found->name);
}

std::string controllerDisplayName(int controller) {
    // A negative number wraps to a huge unsigned one, which matches no row, so -1 ends up as
    // "Controller #-1".
    std::string name = controllerName(static_cast<unsigned>(controller));
    return name.empty() ? "Controller #" + std::to_string(controller) : name;
}

}  // namespace velk
