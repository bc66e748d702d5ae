/*
 * Checks how the choir hands out its voices, and how a sample manager picks a sample for a note.
 * Tests press and release keys on the choir directly, without MIDI, and compare the sounding keys
 * in the order of the voices. The choir remembers held keys even when their voice was taken, so
 * the end of one note can bring back another. The last test needs no plugin at all.
 */
#include "core/Keys.h"
#include "sampler/SamplerTest.h"
#include "sampler/voices/SampleManager.h"

#include <limits>

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

class ChoirTest : public SamplerTest {
protected:
    ChoirDynamic& choir() const { return engine().getChoir(); }

    // Answers the voice that took the note, or null if none did. Without a slot of its own the
    // note is given one by the choir.
    Voice* press(int key, int slot = Note::kNoVoiceSlot) {
        Note note(module(), key);
        note.setVoiceSlot(slot);
        return choir().noteOn(note);
    }
    bool release(int key) { return choir().noteOff(Note(module(), key)); }
};

TEST_F(ChoirTest, ANoteBeyondTheMaximumStealsTheFirstVoiceOrIsDropped) {
    // Eight voices are the default maximum, and they fill the slots 0 to 7 in order.
    for (int key = 60; key < 68; ++key) EXPECT_EQ(press(key)->getNote().getVoiceSlot(), key - 60);

    choir().setStealing(false);
    EXPECT_EQ(press(70), nullptr);
    choir().setStealing(true);
    EXPECT_EQ(press(70), choir().getVoice(0));
    EXPECT_THAT(listSoundingKeys(), ElementsAre(70, 61, 62, 63, 64, 65, 66, 67));
    // The thief takes over the slot along with the voice.
    EXPECT_EQ(choir().getVoice(0)->getNote().getVoiceSlot(), 0);
    EXPECT_EQ(choir().getVoice(8), nullptr);
}

TEST_F(ChoirTest, NotesOfOneKeyOrOneSlotNeverSoundTogether) {
    const Voice* first = press(60);
    EXPECT_EQ(press(60), first);
    press(62, 5);
    // Slot 5 is taken by key 62, which has to make way although the keys differ.
    press(64, 5);
    EXPECT_THAT(listSoundingKeys(), ElementsAre(60, 64));
}

TEST_F(ChoirTest, TheVoiceOfAReleasedKeyMovesToTheHeldKeyThatThePriorityPicks) {
    using enum Choir::KeyPriority;
    // The held keys are pressed first, then 60 takes the only voice and is released. Of several
    // candidates the nearest wins: with Above and 50, 70, 80 held it is 70. The forms with Else
    // turn to the other side when theirs is empty.
    const struct {
        Choir::KeyPriority priority;
        std::vector<int> held, sounding;
    } cases[] = {
        {None, {50, 70}, {}},
        {Above, {50, 70, 80}, {70}},
        {Above, {50}, {}},
        {Below, {40, 50}, {50}},
        {Below, {70}, {}},
        {AboveElseBelow, {0, 127}, {127}},
        {AboveElseBelow, {0}, {0}},
        {BelowElseAbove, {50, 70}, {50}},
        {BelowElseAbove, {70}, {70}},
    };
    choir().setMaxVoices(1);
    for (const auto& [priority, held, sounding] : cases) {
        // Forgets the keys held in the previous case, which would otherwise compete for the voice.
        choir().reset();
        choir().setKeyPriority(priority);
        for (const int key : held) press(key);
        press(60);
        EXPECT_TRUE(release(60));
        EXPECT_THAT(listSoundingKeys(), ElementsAreArray(sounding)) << static_cast<int>(priority);
    }
}

TEST_F(ChoirTest, ANoteOffLeavesIdleVoicesAloneSoThatAHeldKeyStillGetsItsVoiceBack) {
    press(60);
    press(62);
    press(64);
    // Leaves only 64 sounding, while 60 and 62 are still held.
    choir().setMaxVoices(1);
    // False, as no voice sounds 62, yet the key no longer counts as held. Hence the release of 64
    // brings back 60.
    EXPECT_FALSE(release(62));
    EXPECT_TRUE(release(64));
    EXPECT_THAT(listSoundingKeys(), ElementsAre(60));
}

TEST_F(ChoirTest, LoweringTheMaximumStopsOnlyTheVoicesThatAreTooMany) {
    for (int key = 60; key < 67; ++key) press(key);
    release(61);
    release(66);
    // Five voices sound, for 60, 62, 63, 64 and 65, and the first three of them stop. The idle
    // ones of 61 and 66 do not count towards the maximum.
    choir().setMaxVoices(2);
    EXPECT_THAT(listSoundingKeys(), ElementsAre(64, 65));
}

TEST_F(ChoirTest, NoVoicesAndKeysOutsideMidiPlayNothing) {
    // The extreme integers would expose arithmetic on the key that happens before its range is
    // checked.
    for (const int key : {-1, 128, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        EXPECT_EQ(press(key), nullptr);
        EXPECT_FALSE(release(key));
    }
    for (const int maximum : {0, -3}) {
        choir().setMaxVoices(maximum);
        EXPECT_EQ(press(60), nullptr);
    }
    EXPECT_THAT(listSoundingKeys(), IsEmpty());
}

TEST_F(ChoirTest, VoicesThatAreBeingRenderedOutliveAResume) {
    for (const int key : {60, 62, 64}) press(key);
    release(62);
    Choir::Voices voices;
    // The idle voice of 62 is left out, so index 1 holds key 64.
    ASSERT_EQ(choir().getActiveVoices(voices), 2);

    plugin().resume();
    // The resume has discarded the choir's voices. Those in the array live on through its
    // references, silenced, and the count of 1 shows that nobody else holds them.
    EXPECT_EQ(choir().getVoice(0), nullptr);
    EXPECT_EQ(voices[1]->getNote().getKey(), 64);
    EXPECT_TRUE(voices[1]->isIdle());
    EXPECT_EQ(voices[1]->getReferenceCount(), 1);
}

TEST_F(ChoirTest, FollowsTheSustainParameter) {
    settings().setBool(Key::SustainVoices, true, Source::Host);
    EXPECT_EQ(choir().getSustain(), 1);
}

using SampleManagerTest = MissionTest;

TEST_F(SampleManagerTest, FindsTheFirstSampleByNameWhoseRangesHoldTheNote) {
    const auto samples = Mission::getPluginInfo().createSampleManager(nullptr);
    const auto find = [&](int key, int velocity) {
        Note note(nullptr);
        note.setMidiEvent(MidiStatus::NoteOn, 0, key, velocity, 0, 0, 0);
        return samples->findSample(note);
    };
    // Added in the wrong order on purpose: "a" must be asked first because of its name.
    samples->addSample("b", 0, {0, 127}, {0, 127});
    samples->addSample("a", 0, {60, 72}, {0, 100});
    // Both values sit on the upper limits of "a", which belong to its ranges; one more velocity
    // falls through to "b".
    EXPECT_EQ(find(72, 100), "a");
    EXPECT_EQ(find(72, 101), "b");
    EXPECT_EQ(find(59, 100), "b");

    // A reversed range is accepted, but holds no key.
    EXPECT_TRUE(samples->setKeyRange("b", {127, 0}));
    EXPECT_EQ(find(59, 100), "");
    EXPECT_FALSE(samples->setVelocityRange("c", {1, 2}));
    EXPECT_EQ(samples->getVelocityRange("c"), Range<int>());
}

}  // namespace
}  // namespace velk::test
