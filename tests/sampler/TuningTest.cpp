#include "sampler/Tuning.h"

#include "sampler/Note.h"
#include "storage/Dictionary.h"
#include "support/PluginTest.h"

#include <cmath>
#include <limits>

namespace velk::test {
namespace {

Tuning makeEqualTemperament() {
    Tuning tuning;
    tuning.setEqualTemperament();
    return tuning;
}

TEST(Tuning, CountsDegreesFromItsAnchorInBothDirections) {
    EXPECT_EQ(Tuning().getFrequency(69, 0), 0.0);

    const Tuning tuning = makeEqualTemperament();
    EXPECT_NEAR(tuning.getFrequency(69, 0), 391.995, 1e-3);
    EXPECT_NEAR(tuning.getFrequency(60, 0), 233.082, 1e-3);
    EXPECT_DOUBLE_EQ(tuning.getFrequency(69, 1200), tuning.getFrequency(81, 0));
    EXPECT_DOUBLE_EQ(tuning.getFrequency(-1, 0), 6.875);
    EXPECT_DOUBLE_EQ(tuning.getFrequency(-13, 0), 6.875 / 2);
}

TEST(Tuning, SurvivesAnAnchorFromADamagedFile) {
    Tuning tuning = makeEqualTemperament();
    tuning.setAnchor(std::numeric_limits<int>::max(), 440.0);
    EXPECT_EQ(tuning.getFrequency(-128, 0), 0.0);
}

TEST(Tuning, ReadsBackExactlyWhatItWrote) {
    // A just major tetrachord and its fifth, which no default tuning holds.
    Dictionary scale;
    int degree = 0;
    for (const double ratio : {9.0 / 8, 5.0 / 4, 4.0 / 3, 3.0 / 2})
        scale.setDouble("factor", ratio, degree++, Dictionary::Write::Append);
    Tuning written;
    written.read(scale);
    written.setDescription("Baroque");
    written.setAnchor(70, 415.3);
    Dictionary dictionary;
    written.write(dictionary);

    Tuning read = makeEqualTemperament();
    read.read(dictionary);
    EXPECT_TRUE(read.isIdenticalTo(written));
    EXPECT_DOUBLE_EQ(read.getFrequency(67, 0), 415.3 * 5 / 4 / (3.0 / 2));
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
    note.transpose(1);
    note.addDetune(-100);
    EXPECT_TRUE(note.hasFrequencyChanged());
    EXPECT_FLOAT_EQ(note.updateFrequency(), 440.0f);

    EXPECT_FLOAT_EQ(Note::getPitchRatio(11, 100), 2.0f);
}

}  // namespace
}  // namespace velk::test
