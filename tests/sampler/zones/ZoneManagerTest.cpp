/*
 * Checks the list of zones: how it stays sorted by key, which zone is current, and what becomes of
 * zones that are replaced. Inserting a zone makes it current and trims its neighbours, and later
 * calls for samples and drops act on the current zone. Samples live only as long as something uses
 * them, so several tests depend on who holds one at the time of a change.
 */
#include "sampler/SamplerTest.h"

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

using ZoneManagerTest = SamplerTest;

TEST_F(ZoneManagerTest, ANewZoneShortensOrRemovesThoseInItsWay) {
    // In the first case 48 to 72 cuts 36 to 59 down to 47 and moves the start of 60 to 96 up to
    // 73. A zone that reaches beyond the new one on both sides, as in the fourth case, is left
    // whole and comes after it.
    const struct {
        std::vector<Keys> before;
        Keys inserted;
        int index;
        std::vector<Keys> after;
    } cases[] = {
        {{{36, 59}, {60, 96}}, {48, 72}, 1, {{36, 47}, {48, 72}, {73, 96}}},
        {{{36, 40}, {41, 59}, {60, 96}}, {30, 100}, 0, {{30, 100}}},
        {{{60, 96}, {41, 59}, {36, 40}}, {36, 70}, 0, {{36, 70}, {71, 96}}},
        {{{36, 96}}, {50, 55}, 0, {{50, 55}, {36, 96}}},
        {{{36, 40}}, {50, 55}, 1, {{36, 40}, {50, 55}}},
    };
    for (const auto& [before, inserted, index, after] : cases) {
        // Reading an empty dictionary removes the zones of the previous case.
        zones().read(Dictionary());
        for (const Keys keys : before) addZone(keys);
        EXPECT_EQ(zones().insertZone(inserted, ""), index);
        EXPECT_EQ(zones().getCurrentIndex(), index);
        EXPECT_THAT(listZones(), ElementsAreArray(after));
    }
}

TEST_F(ZoneManagerTest, AZoneMayTakeOverTheSampleOfTheOneItReplaces) {
    const std::string id = addZone({40, 50})->getSampleId();
    // The old zone is the only user of the sample, so the new one must take hold of it before the
    // old one goes.
    zones().insertZone({40, 50}, id);
    EXPECT_TRUE(zones().getZone(0)->getSample());
}

TEST_F(ZoneManagerTest, KeysBeyondItsRangeFindTheOuterZonesButGapsFindNone) {
    addZone({36, 50});
    addZone({60, 96});
    // Key 20 lies below the first zone and 120 above the last, so they get those; 55 lies between
    // the two and gets none.
    for (const auto& [key, index] : {std::pair{20, 0}, {50, 0}, {55, ZoneManager::kNoZone}, {60, 1}, {120, 1}})
        EXPECT_EQ(zones().findZoneIndex(key), index) << key;
    EXPECT_FALSE(zones().getZoneAtKey(55));
}

TEST_F(ZoneManagerTest, TheZoneBeforeARemovedCurrentOneTakesOver) {
    for (const int key : {40, 50, 60}) addZone({key, key});
    zones().removeZoneAt(2);
    EXPECT_EQ(zones().getCurrentKeyRange(), (Keys{50, 50}));

    zones().selectZone(0);
    // No zone comes before index 0, so none is current afterwards. Index 7 does not exist and is
    // ignored.
    zones().removeZoneAt(0);
    zones().removeZoneAt(7);
    EXPECT_FALSE(zones().getCurrentZone());
    EXPECT_FALSE(zones().setCurrentSample("any"));
    // Activating picks a current zone again if there is one to pick.
    zones().activate();
    EXPECT_EQ(zones().getCurrentKeyRange(), (Keys{50, 50}));
}

TEST_F(ZoneManagerTest, AZoneThatWasRemovedOrReadOverNoLongerReachesItsManager) {
    const auto removed = addZone({40, 50});
    const auto replaced = addZone({60, 70});
    zones().removeZone(removed.get());
    Dictionary saved;
    zones().write(saved);
    // Reading replaces the zone objects even though the content is the same, so the test now holds
    // two zones that the manager has let go.
    zones().read(saved);

    removed->updateSample();
    replaced->updateSample();
    EXPECT_EQ(zones().getCurrentIndex(), 0);
}

TEST_F(ZoneManagerTest, TheFirstSampleCoversTheProductsKeys) {
    const auto sample = SampleUse::ofFile(File(writeSample()));
    EXPECT_TRUE(zones().setCurrentSample(sample.getId()));
    // With no zone to put the sample in, one is made over the key range that SamplerInfo states.
    EXPECT_THAT(listZones(), ElementsAre(Keys{24, 108}));
    EXPECT_EQ(zones().getCurrentSampleId(), sample.getId());
}

TEST_F(ZoneManagerTest, ADroppedSampleReplacesTheCurrentZoneWhileTheManagerIsActive) {
    const auto drop = [this](const std::string& path) {
        return zones().receive(WindowMessage(nullptr, WindowCode::FileDropped, Point(), &path));
    };
    addZone({36, 59});
    const std::string before = addZone({60, 96})->getSampleId();

    // The name promises audio but the content is none, so the drop is refused.
    EXPECT_FALSE(drop(Sandbox::getCurrent().write("notes.wav", "no audio")));
    zones().deactivate();
    EXPECT_FALSE(drop(writeSample("new.wav")));
    EXPECT_EQ(zones().getCurrentSampleId(), before);

    zones().activate();
    EXPECT_TRUE(drop(writeSample("new.wav")));
    // The replacement keeps the keys of the zone that was current.
    EXPECT_THAT(listZones(), ElementsAre(Keys{36, 59}, Keys{60, 96}));
    EXPECT_EQ(resources().getSampleFile(zones().getSampleIdAt(1)).getName(), "new.wav");
}

}  // namespace
}  // namespace velk::test
