/*
 * Checks how a tuning turns a key and cents into a frequency, and how a note follows the tuning of
 * its plugin. Tunings are built in memory, sent through a Dictionary and compared with
 * isIdenticalTo(), which also shows that a refused read leaves the old state whole. The note test
 * needs a running plugin, whose tuning can change underneath a note. The pitch ratios at the end
 * are compared bit for bit, without a tolerance.
 */
#include "sampler/Tuning.h"

#include "sampler/Note.h"
#include "storage/Dictionary.h"
#include "support/PluginTest.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace velk::test {
namespace {

Tuning makeEqualTemperament() {
    Tuning tuning;
    tuning.setEqualTemperament();
    return tuning;
}

TEST(Tuning, CountsDegreesFromItsAnchorInBothDirections) {
    // Without ratios a tuning has no pitch to give, and answers 0.
    EXPECT_EQ(Tuning().getFrequency(69, 0), 0.0);

    const Tuning tuning = makeEqualTemperament();
    EXPECT_NEAR(tuning.getFrequency(69, 0), 391.995, 1e-3);
    EXPECT_NEAR(tuning.getFrequency(60, 0), 233.082, 1e-3);
    EXPECT_DOUBLE_EQ(tuning.getFrequency(69, 1200), tuning.getFrequency(81, 0));
    // These values put 440 Hz at key 71, so key -1 lies 72 keys or six octaves lower: 440 / 64 =
    // 6.875. Below the anchor the octave must round down, not towards zero.
    EXPECT_DOUBLE_EQ(tuning.getFrequency(-1, 0), 6.875);
    EXPECT_DOUBLE_EQ(tuning.getFrequency(-13, 0), 6.875 / 2);
}

TEST(Tuning, SurvivesAnAnchorFromADamagedFile) {
    Tuning tuning = makeEqualTemperament();
    // The distance from this anchor to key -128 does not fit an int, so subtracting the two as
    // ints would overflow.
    tuning.setAnchor(std::numeric_limits<int>::max(), 440.0);
    EXPECT_EQ(tuning.getFrequency(-128, 0), 0.0);
}

TEST(Tuning, ReadsBackExactlyWhatItWrote) {
    // A just major tetrachord and its fifth, which no default tuning holds.
    Dictionary scale;
    int degree = 0;
    // The last ratio is the one at which the scale repeats: four degrees to a period of 3/2, not
    // twelve to an octave.
    for (const double ratio : {9.0 / 8, 5.0 / 4, 4.0 / 3, 3.0 / 2})
        scale.setDouble("factor", ratio, degree++, Dictionary::Write::Append);
    Tuning written;
    ASSERT_TRUE(written.read(scale));
    written.setDescription("Baroque");
    written.setAnchor(70, 415.3);
    Dictionary dictionary;
    written.write(dictionary);

    // Starts from a different tuning, so that a field which read() skipped would show up as a
    // difference.
    Tuning read = makeEqualTemperament();
    ASSERT_TRUE(read.read(dictionary));
    EXPECT_TRUE(read.isIdenticalTo(written));
    // An anchor of 70 fixes the pitch of key 69. Key 67 is two degrees lower, which is one period
    // down (divide by 3/2) and two degrees up (times 5/4).
    EXPECT_DOUBLE_EQ(read.getFrequency(67, 0), 415.3 * 5 / 4 / (3.0 / 2));
}

// A missing entry keeps its field, as ReadsBackExactlyWhatItWrote shows; one that is there must make sense.
TEST(Tuning, ATuningThatGivesNoKeyAPitchDoesNotReadAndChangesNothing) {
    // Each fault goes into an entry that is otherwise valid, so the refusal can be blamed on that
    // one value.
    const std::pair<std::string_view, std::string_view> faults[] = {
        {"anchor", "A4"}, {"frequency", "high"}, {"frequency", "0"}, {"frequency", "-440"},
        {"factor", "x"},  {"factor", "0"},       {"factor", "-1.5"},
    };
    Tuning tuning = makeEqualTemperament();
    const Tuning before = tuning;
    for (const auto& [key, text] : faults) {
        Dictionary stored;
        stored.setString("description", "Damaged");
        stored.setDouble("factor", 1.5);
        stored.setDouble("factor", 2.0, 1, Dictionary::Write::Append);
        stored.setString(key, text);
        EXPECT_FALSE(tuning.read(stored)) << key << " = " << text;
        EXPECT_TRUE(tuning.isIdenticalTo(before)) << key << " = " << text;
    }
    // The ratios are the exception to the rule about missing entries: without them the read fails.
    Dictionary withoutRatios;
    withoutRatios.setString("description", "Silent");
    EXPECT_FALSE(tuning.read(withoutRatios));
    EXPECT_TRUE(tuning.isIdenticalTo(before));
}

using NoteTest = PluginTest;

TEST_F(NoteTest, FollowsThePluginsTuningAndKnowsWhenItsPitchIsStale) {
    startPlugin("");
    Note note(module(), 69);
    EXPECT_NEAR(note.updateFrequency(), 391.995f, 1e-3f);
    note.setKey(69);
    note.addDetune(0);
    EXPECT_FALSE(note.hasFrequencyChanged());

    Tuning concert = makeEqualTemperament();
    concert.setDescription("Concert");
    concert.setAnchor(70, 440.0);
    plugin().addTuning(concert);
    // One semitone up and 100 cents down cancel out, so the new 440 Hz is the pitch of key 69
    // under the added tuning, which has become the current one.
    note.transpose(1);
    note.addDetune(-100);
    EXPECT_TRUE(note.hasFrequencyChanged());
    EXPECT_FLOAT_EQ(note.updateFrequency(), 440.0f);

    EXPECT_FLOAT_EQ(Note::getPitchRatio(11, 100), 2.0f);
}

// The float twelfth lies above 1/12, so ten of them come to the float above 10/12; and 99 float hundredths are not
// the float nearest 0.99.
TEST(Note, TakesThePitchRatioInFloatHundredthsAndTwelfths) {
    for (const auto& [semitones, cents] : {std::pair(10, 0), std::pair(0, 99)}) {
        const float ratio = Note::getPitchRatio(semitones, cents);
        EXPECT_EQ(ratio, std::exp2((semitones + cents * 0.01f) * 0.083333336f)) << semitones << " " << cents;
        // Guards the test itself: if both formulas gave the same float, the line above would prove
        // nothing.
        EXPECT_NE(ratio, std::exp2((semitones + cents / 100.0f) / 12.0f)) << semitones << " " << cents;
    }
    EXPECT_EQ(Note::getPitchRatio(12, 0), 2.0f);
}

}  // namespace
}  // namespace velk::test
