/*
 * Checks the names and key colours of MIDI notes and the labels of controllers, with the numbers
 * at the edges of each range.
 */
#include "params/MidiNames.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(MidiNames, MiddleCIsC3) {
    EXPECT_EQ(noteName(0), "C-2");
    EXPECT_EQ(noteName(59), "B2");
    // The octave is the note divided by 12, less 2: 60 gives 5 - 2 = 3, and 127 gives 10 - 2 = 8
    // with 7 left over, a G.
    EXPECT_EQ(noteName(60), "C3");
    EXPECT_EQ(noteName(61), "C#3");
    EXPECT_EQ(noteName(127), "G8");
    EXPECT_EQ(noteName(-1), "");
}

TEST(MidiNames, EveryOctaveHasThePianosKeyColours) {
    const std::string_view octave = "wbwbwwbwbwbw";
    for (int note = 0; note < 128; ++note) {
        const bool white = octave[static_cast<std::size_t>(note % 12)] == 'w';
        EXPECT_EQ(isWhiteKey(note), white) << note;
        EXPECT_EQ(isBlackKey(note), !white) << note;
    }
}

TEST(MidiNames, AControllerWithoutANameIsShownByItsNumber) {
    EXPECT_EQ(controllerName(129), "129: Aftertouch");
    EXPECT_EQ(controllerName(3), "");
    EXPECT_EQ(controllerDisplayName(7), "7: Main Volume");
    // Where the plain name is empty, the display name falls back to the number.
    EXPECT_EQ(controllerDisplayName(3), "Controller #3");
    EXPECT_EQ(controllerDisplayName(130), "Controller #130");
}

}  // namespace
}  // namespace velk
