/*
 * Checks a single zone: its parameters, loop, slices and key range through saving and reading, and
 * its hold on a sample. A zone refers to a registered sample by id and, when processing is
 * switched on, plays a processed copy that updateSample() makes. The tests compare sample
 * pointers, reference counts and registrations to show who owns what. The ramp that rises to 0.5
 * makes processing visible in a single value.
 */
#include "core/Keys.h"
#include "sampler/SamplerTest.h"

namespace velk::test {
namespace {

using testing::ElementsAre;

class ZoneTest : public SamplerTest {
protected:
    static Dictionary save(const Zone& zone) {
        Dictionary entry;
        zone.write(entry);
        return entry;
    }

    /// An entry for the zone's sample, with further elements.
    static Dictionary makeEntry(const Zone& zone, const std::string& elements, const std::string& low = "40") {
        // The lower key is passed as text so that a test can give one that no zone could have.
        return Dictionary(R"(<dict file-format="0.7"><id value=")" + zone.getSampleId() + R"("/><min value=")" + low +
                          R"("/><max value="50"/>)" + elements + "</dict>");
    }

    static bool isRegistered(const std::string& id) { return static_cast<bool>(resources().getSample(id)); }
};

TEST_F(ZoneTest, EachZoneKeepsTheEditsMadeWhileItWasCurrentAndBringsThemBack) {
    addZone({36, 59});
    addZone({60, 96});
    for (const int index : {0, 1}) {
        zones().selectZone(index);
        // Edits go to the shared settings, and the zone that is current at the time has to keep
        // them: 10 and 0.25 for the first, 11 and 0.5 for the second.
        settings().setLong(Key::WaveRootNote, 10 + index, Source::Editor);
        parameter("Cutoff").setNormalized(index == 0 ? 0.25f : 0.5f, Source::Editor);
    }

    Dictionary saved;
    Plugin::writeHeader(saved);
    zones().write(saved);
    // Printing and parsing takes the values through their text form.
    zones().read(Dictionary(saved.print()));
    for (const int index : {1, 0}) {
        zones().selectZone(index);
        EXPECT_EQ(settings().getLong(Key::WaveRootNote), 10 + index);
        EXPECT_EQ(parameter("Cutoff").getNormalized(), index == 0 ? 0.25f : 0.5f);
    }
}

TEST_F(ZoneTest, ItsLoopAndSlicesSurviveSavingAndReachTheSample) {
    const auto zone = addZone({40, 50});
    const Zone::Loop loop{LoopMode::UntilRelease, 100, 1500};
    zone->setLoop(loop);
    EXPECT_TRUE(settings().getBool(Key::SampleLoopOn));
    zone->setSlice(0, {0, 500});
    // Index 7 lies far beyond the end and must not leave empty slices in between: two remain in
    // the end. Setting the second to start at 600 also moves the end of the first from 500 to 600.
    zone->setSlice(7, {500, 900});
    zone->setSlice(1, {600, 950});

    const Dictionary entry = save(*zone);
    EXPECT_EQ(entry.getDictionary("loops/loop")->getString("mode"), "until-release");
    // This zone is not in the manager's list, so what it holds comes from the entry alone.
    const auto restored = zones().createZone(module(), {}, "");
    restored->read(entry);
    EXPECT_EQ(restored->getKeyRange(), (Keys{40, 50}));
    ASSERT_EQ(restored->getSample(), zone->getSample());
    EXPECT_EQ(restored->getSample()->getLoop(), loop);
    EXPECT_THAT(restored->getSample()->getMarkers(), ElementsAre(Region(0, 600), Region(600, 950)));
}

TEST_F(ZoneTest, ReadsOlderAndDamagedEntries) {
    const auto zone = addZone({40, 50});
    zone->read(makeEntry(*zone, R"(<settings><WaveRootNote value="33"/></settings><loops/>)", "-2000000000"));
    EXPECT_EQ(settings().getLong(Key::WaveRootNote), 33);
    // The lower key is clamped to the smallest 16-bit integer.
    EXPECT_EQ(zone->getKeyRange(), (Keys{-32768, 50}));
    // The empty list of loops leaves nothing to set a mode on.
    zone->setLoopMode(LoopMode::InRelease);
    EXPECT_EQ(zone->getFirstLoopMode(), LoopMode::Off);

    zone->read(makeEntry(*zone, R"(<loops><loop><end value="900"/><mode value="In-Release"/></loop></loops>)"));
    // The start that is not given reads as 0, and a mode spelt In-Release reads as Off.
    EXPECT_EQ(zone->getFirstLoop(), (Zone::Loop{LoopMode::Off, 0, 900}));

    const std::string id = zone->getSampleId();
    // Without an id the zone gives up its sample, and as its only user it thereby ends the
    // registration.
    zone->read(Dictionary(R"(<dict file-format="0.7"><min value="1"/><max value="2"/></dict>)"));
    EXPECT_FALSE(zone->getSample());
    EXPECT_NE(zone->getSampleId(), id);
    EXPECT_FALSE(isRegistered(id));
}

TEST_F(ZoneTest, ProcessesACopyOfItsOwnAndNeverOneThatAVoiceMayHold) {
    const auto zone = addZone({40, 50});
    const auto registered = zone->getSample();
    zone->setBool(Key::SampleNormalize, true);
    zone->updateSample();
    // Held here as a sounding voice would hold it; the next update must make another copy instead
    // of changing this one.
    const auto normalized = zone->getSample();
    zone->setBool(Key::SampleInvertPhase, true);
    zone->updateSample();

    EXPECT_EQ(registered->getValueAt(0, kFrames - 1), kPeak);
    // Normalizing lifts the last frame from 0.5 to 1, and inverting then turns it to -1.
    EXPECT_EQ(normalized->getValueAt(0, kFrames - 1), 1.0f);
    EXPECT_EQ(zone->getSample()->getValueAt(0, kFrames - 1), -1.0f);

    zone->setBool(Key::SampleNormalize, false);
    zone->setBool(Key::SampleInvertPhase, false);
    zone->updateSample();
    // With no processing left the zone returns to the registered sample itself, and has dropped
    // its copies: the test holds the last reference.
    EXPECT_EQ(zone->getSample(), registered);
    EXPECT_EQ(normalized->getReferenceCount(), 1);
}

TEST_F(ZoneTest, AReversedStretchIsTheSameAfterEverySaveAndLoad) {
    const auto zone = addZone({40, 50});
    zone->setLong(Key::SampleEnd, 599);
    zone->setBool(Key::SampleReverse, true);
    for (int round = 0; round < 3; ++round) {
        zone->read(save(*zone));
        // Frames 0 to 599 lie at 1400 to 1999 once the sample is reversed. If the saved limits
        // were the reversed ones, each round would flip them again.
        EXPECT_EQ(zone->getSample()->getStart(), kFrames - 600);
    }
}

TEST_F(ZoneTest, ASampleStaysRegisteredExactlyAsLongAsAZoneOrACopyOfOneUsesIt) {
    auto zone = addZone({40, 50});
    const std::string id = zone->getSampleId();
    // Setting the sample it already has must not release it first, since nobody else uses it.
    zone->setSample(id);
    EXPECT_TRUE(zone->getSample());

    SharedObjectPtr<Zone> copy(new Zone(*zone));
    // The count belongs to the object and is not copied along with it.
    EXPECT_EQ(copy->getReferenceCount(), 1);
    zones().removeZone(zone.get());
    zone.reset();
    EXPECT_TRUE(isRegistered(id));
    copy.reset();
    EXPECT_FALSE(isRegistered(id));
}

TEST_F(ZoneTest, EachNewRateReplacesTheConvertedCopyAndKeepsTheSourceAndTheProcessing) {
    const auto zone = addZone({40, 50});
    const std::string source = zone->getSampleId();
    zone->setBool(Key::SampleInvertPhase, true);
    zone->updateSample();
    zone->setSampleRate(22050);
    const std::string first = zone->getSampleId();
    zone->setSampleRate(22050);
    // The same rate again makes no further copy.
    EXPECT_EQ(zone->getSampleId(), first);

    zone->setSampleRate(11025);
    EXPECT_FALSE(isRegistered(first));
    // The source stays registered, so a new rate can start from it and not from the first
    // conversion.
    EXPECT_TRUE(isRegistered(source));
    EXPECT_TRUE(isRegistered(zone->getSampleId()));
    // The ramp is positive throughout, so a negative value shows that the new copy has been
    // inverted as well.
    EXPECT_LT(zone->getSample()->getValueAt(0, kFrames / 2), 0.0f);
}

TEST_F(ZoneTest, TakesADroppedFileOrAStretchOfOne) {
    const auto zone = addZone({40, 50});
    const std::string before = zone->getSampleId();
    const std::string path = writeSample("other.wav");
    // The stretch of 100 and 700 becomes the start 100 and the end 800.
    EXPECT_TRUE(zone->receive(WindowMessage(nullptr, WindowCode::TextDropped, {}, DropRegion{path, 100, 700})));
    EXPECT_FALSE(isRegistered(before));
    EXPECT_TRUE(zone->receive(WindowMessage(nullptr, WindowCode::FileDropped, Point(), &path)));
    EXPECT_EQ(resources().getSampleFile(zone->getSampleId()).getName(), "other.wav");

    // The whole file that was dropped after the stretch has left both limits as they were.
    const auto values = save(*zone).getDictionary("parameters");
    EXPECT_EQ(values->getInt(Key::SampleStart), 100);
    EXPECT_EQ(values->getInt(Key::SampleEnd), 800);
}

}  // namespace
}  // namespace velk::test
