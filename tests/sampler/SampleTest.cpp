/*
 * Pins down how a Sample treats its values and the positions that refer to them: loop, play range,
 * markers and reading between frames. Samples are mostly built in memory from values small enough
 * to follow by hand, changed through their own methods and read back with getValues. Positions and
 * counts from outside have to give way to the data that is there, and an entry with damaged data
 * must leave the sample as it was.
 */
#include "sampler/Sample.h"

#include "core/Keys.h"
#include "storage/File.h"
#include "support/MissionTest.h"
#include "support/Samples.h"
#include "support/Sandbox.h"

#include <climits>
#include <cmath>
#include <gmock/gmock.h>

namespace velk::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FloatEq;
using testing::Pointwise;

TEST(Sample, TheLoopAndThePlayRangeKeepAMinimumLength) {
    const auto sample = makeSample(makeCount(10000));
    const auto fit = [&](int start, int end) {
        sample->setLoop({LoopMode::Off, start, end});
        return Region(sample->getLoop().start, sample->getLoop().end);
    };
    // A loop spans at least 512 frames. 900 to 1000 is too short, so the end moves to 900 + 512 =
    // 1412; in the next case the start moves instead, to 20000 - 512 = 19488.
    EXPECT_EQ(fit(900, 1000), Region(900, 1412));
    EXPECT_EQ(fit(19800, 20000), Region(19488, 20000));
    // Adding 512 to INT_MAX would overflow, so at this extreme the minimum length gives way.
    EXPECT_EQ(fit(INT_MAX, 0), Region(INT_MAX, INT_MAX));

    sample->setEnd(1000);
    sample->setStart(488);
    // 489 to 1000 and 488 to 999 both span 511 frames, one too few. Such a call is ignored and
    // does not push the other end.
    sample->setStart(489);
    sample->setEnd(999);
    EXPECT_EQ(Region(sample->getStart(), sample->getEnd()), Region(488, 1000));
    sample->setEnd(10000);
    EXPECT_EQ(sample->getEnd(), 9999);
}

TEST(Sample, ReadingBetweenFramesNeverLeavesTheValues) {
    const auto sample = makeSample({1, 10, 2, 20, 4, 40}, 2);
    EXPECT_EQ(sample->getInterpolatedValue(1, 1.25f), 25);
    // Past the last frame the value blends into the first one: 4 + 0.5 * (1 - 4) = 2.5.
    EXPECT_EQ(sample->getInterpolatedValue(0, 2.5f), 2.5f);
    for (const auto mode : {Interpolation::Floor, Interpolation::Nearest, Interpolation::Linear}) {
        sample->setInterpolation(mode);
        // Converting NaN or 1e30 to an int is undefined, so such positions must be caught before
        // they become an index.
        for (const float position : {-1e30f, -0.7f, 3.0f, 1e30f, NAN})
            EXPECT_THAT(sample->getInterpolatedValue(0, position), testing::AnyOf(1, 4)) << position;
        EXPECT_EQ(sample->getInterpolatedValue(2, 1), 0);
    }
    EXPECT_EQ(Sample(nullptr).getInterpolatedValue(0, 0), 0);
}

TEST(Sample, AZeroCrossingIsSoughtBackwardsFirst) {
    // The change at frame 4 is nearer to 3, but the one at 1 wins because it lies behind.
    EXPECT_EQ(makeSample({1, -1, 1, 1, -1, 1})->findZeroCrossing(3), 1);
    EXPECT_EQ(makeSample({1, 1, 1, 1, -1, 1})->findZeroCrossing(1), 4);
    // The sign changes only at the last frame, which does not count, and the result is 0.
    EXPECT_EQ(makeSample({1, 1, 1, -1})->findZeroCrossing(1), 0);
    EXPECT_EQ(makeSample({1, -1, 0})->findZeroCrossing(99), 2);
}

TEST(Sample, ProcessingIsAppliedOnceAndCanBeUndone) {
    const std::vector<float> values{0.1f, -0.4f, 0.2f, 0.0f};
    const auto sample = makeSample(values);
    sample->read(Dictionary("<dict file-format='0.7' SampleEnd='1'/>"));
    Dictionary settings;
    for (const auto key : {Key::SampleNormalize, Key::SampleReverse, Key::SampleInvertPhase})
        settings.setBool(key, true);

    const auto copy = sample->clone();
    copy->applyProcessing(settings);
    // The peak 0.4 gives the factor 2.5, so the values become 0.25, -1, 0.5, 0 and, inverted and
    // reversed, 0, -0.5, 1, -0.25. Reversing that result again would undo the order, so a repeated
    // call must not build on it. The play range 0 to 1 is mirrored to 2 to 3.
    copy->applyProcessing(settings);
    EXPECT_THAT(getValues(*copy), Pointwise(FloatEq(), {0.0f, -0.5f, 1.0f, -0.25f}));
    EXPECT_EQ(Region(copy->getStart(), copy->getEnd()), Region(2, 3));
    EXPECT_TRUE(copy->hasProcessing());
    EXPECT_FALSE(sample->hasProcessing() || sample->isShared());

    copy->applyProcessing(Dictionary());
    EXPECT_THAT(getValues(*copy), Pointwise(FloatEq(), values));

    const auto silence = makeSample({0, 0});
    // Dividing by a peak of 0 would turn the silence into NaN.
    silence->normalize();
    EXPECT_THAT(getValues(*silence), Each(0));
}

TEST(Sample, ChannelsStayApartInEitherLayout) {
    const auto sample = makeSample({1, 10, 2, 20, 4, 40}, 2);
    sample->reverse();
    sample->deinterleave();
    EXPECT_THAT(getValues(*sample), ElementsAre(4, 2, 1, 40, 20, 10));

    Dictionary entry;
    sample->writeData(entry);
    // The layout must survive the entry: taken as interleaved, the first pair would be 4 and 2 and
    // mix to 3, not (4 + 40) / 2 = 22.
    sample->read(entry);
    sample->mixToMono();
    EXPECT_THAT(getValues(*sample), ElementsAre(22, 11, 5.5f));
}

TEST(Sample, ACopyAtALowerRateKeepsItsLengthAndLosesTheTreble) {
    // At half the rate every second frame is kept, here always a 1, and the gaps are filled from
    // those.
    const Sample copy(*makeSample({1, -1, 1, -1, 1, -1}), 22050);
    EXPECT_THAT(getValues(copy), ElementsAre(1, 1, 1, 1, 1, 1));
}

using SampleCopy = MissionTest;

TEST_F(SampleCopy, ACopyWhoseLastSamplesLieBeyondTheCoarseOnesIsLoggedAndEndsOnTheLastOne) {
    constexpr auto kLine = "| __FUNCSIG__ ran out of input samples\n";
    // A quarter of 8 samples is 2, whose stretch reaches 1.75; a quarter of 10 rounds to 2 as well, but reaches 2.25.
    const Sample fits(*makeSample(makeCount(8)), 11025);
    EXPECT_THAT(installation.readLog(), testing::Not(testing::HasSubstr(kLine)));
    const Sample runsShort(*makeSample(makeCount(10)), 11025);
    EXPECT_THAT(installation.readLog(), testing::HasSubstr(kLine));
    // The coarse values are 1 and 5. Frames 0 to 4 go from one to the other in quarter steps, and
    // the rest hold the 5.
    EXPECT_THAT(getValues(runsShort), ElementsAre(1, 2, 3, 4, 5, 5, 5, 5, 5, 5));
}

TEST(Sample, StoredCountsAndPositionsGiveWayToTheData) {
    Dictionary entry;
    makeSample({1, 2, INFINITY, 4, 5})->writeData(entry);
    entry.setInt("channels", 1000);
    entry.setInt("samples", INT_MAX);
    entry.setInt(Key::SampleStart, INT_MIN);
    entry.setInt(Key::SampleLoopEnd, INT_MIN);
    Sample sample(nullptr);
    sample.read(entry);
    sample.reverse();
    // Five values are stored, whatever the counts claim, and the infinite one is read as 0.
    EXPECT_THAT(getValues(sample), ElementsAre(5, 4, 0, 2, 1));
    EXPECT_EQ(Region(sample.getStart(), sample.getEnd()), Region(0, 4));
    EXPECT_EQ(sample.getLoop().mode, LoopMode::InRelease);

    sample.read(Dictionary("<dict file-format='0.7' samples='99' channels='2' SampleEnd='98'/>"));
    EXPECT_EQ(getValues(sample).size(), 5u);
    EXPECT_EQ(sample.getEnd(), 4);

    entry.setString("sampledata", "H4sIdamaged");
    entry.setInt(Key::SampleRootNote, 12);
    EXPECT_THROW(sample.read(entry), Exception::SampleDataCorrupt);
    // Values and root key both stay, so the data must prove readable before any setting of the
    // entry is applied.
    EXPECT_THAT(getValues(sample), ElementsAre(5, 4, 0, 2, 1));
    EXPECT_EQ(sample.getRootKey(), 60);
}

TEST(Sample, ResidentValuesAreStoredScrambled) {
    const auto source = makeSample({1, 2, 3});
    source->scrambleData();
    // If scrambling changed nothing, the comparison after reading would prove nothing.
    EXPECT_NE(getValues(*source), makeCount(3));
    Dictionary entry;
    source->writeData(entry);
    entry.setBool("resident", true);
    Sample sample(nullptr);
    sample.read(entry);
    EXPECT_EQ(getValues(sample), makeCount(3));
    EXPECT_TRUE(sample.testFlags(SampleFlag::Resident));
}

TEST(Sample, MarkersComeFromTheFileBesideIt) {
    const Sandbox box;
    const File file(box.write("a.WAV", makeWavOfLength(1000)));
    EXPECT_THAT(Sample::createFromFile(nullptr, file, true)->getMarkers(), ElementsAre(Region(0, 998)));

    box.write("a.mrk", "Pos=0 other\r\nPos=100x Pos=250");
    const auto sample = Sample::createFromFile(nullptr, file, true);
    // Each position starts a marker that ends one frame before the next, so 0, 100 and 250 give
    // three. Text around the numbers, such as the x after 100, is passed over.
    EXPECT_THAT(sample->getMarkers(), ElementsAre(Region(0, 99), Region(100, 249), Region(250, 998)));
    EXPECT_EQ(sample->getLoop(), (SampleLoop{LoopMode::Off, 0, 998}));
    // The neighbours follow: the end before this marker goes from 99 to 50 and the start after it
    // from 250 to 300.
    sample->setMarker(1, {50, 300});
    EXPECT_THAT(sample->getMarkers(), ElementsAre(Region(0, 50), Region(50, 300), Region(300, 998)));
    EXPECT_TRUE(sample->getMarker(3).isEmpty());
    EXPECT_EQ(sample->clone()->save(file).getCode(), "EXFL");
}

}  // namespace
}  // namespace velk::test
