/*
 * Plays a small sampler as a user and a host would, with dropped files, mouse presses and MIDI
 * notes, and checks which zones, voices and samples result. All three ways of playing end in one
 * choir of voices, so the tests look at how they displace each other, run on two threads and let
 * go of what they hold.
 */
#include "core/Keys.h"
#include "sampler/SamplerTest.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A whole product on the framework's engine, voices and zones, worked through its window and its MIDI input.
class InstrumentTest : public SamplerTest {
protected:
    static constexpr Point kLowestKey{20, 180};
    static constexpr Point kPad{340, 110};
    // Above both controls, which begin at y = 100.
    static constexpr Point kBackground{200, 40};

    InstrumentTest() {
        openEditor(R"(<keys class="Keyboard" id="keys" x="10" y="100" width="280" height="100"/>
                      <pad class="Trigger" id="pad" parameter="Pad" x="310" y="100" width="60" height="60"/>)");
    }
};

TEST_F(InstrumentTest, TakesDroppedSamplesAsZonesPreviewsThemAndFreesThemAll) {
    dropFile(writeSample("first.wav"), kBackground);
    EXPECT_THAT(listZones(), ElementsAre(Keys{24, 108}));
    // The test keeps its own reference to each sample, so that it can still count the references
    // at the end.
    std::vector samples{control("keys").getZone()->getSample()};
    dropFile(writeSample("second.wav"), kLowestKey);
    samples.push_back(zones().getZoneAtKey(48)->getSample());
    {
        // The keyboard is offered the drag first, and must leave it to the pad.
        Drag drag = Drag::ofFiles(editor(), {writeSample("third.wav")});
        drag.moveTo(kPad);
        EXPECT_TRUE(control("pad").hasFlags(ControlFlag::DropHighlight));
        drag.dropAt(kPad);
    }
    samples.push_back(zones().getZoneAtKey(48)->getSample());
    // The third sample took the place of the second in the zone of key 48, so there are still two
    // zones.
    ASSERT_THAT(listZones(), ElementsAre(Keys{48, 48}, Keys{24, 108}));
    EXPECT_NE(samples[1], samples[2]);

    const Audio silence(2, std::vector<float>(1024));
    module()->previewSample(*samples[0], Region(1000, 1700));
    const Audio output = host->process(silence);
    // The gain is measured on the first frame and then expected on the rest. The region from 1000
    // to 1700 gives 700 frames, so frame 699 still sounds and frame 700 is silent.
    const float gain = output[0][0] / rampAt(1000);
    EXPECT_GT(gain, 0.49f);
    for (int frame = 0; frame < 1024; ++frame)
        ASSERT_NEAR(output[1][frame], frame < 700 ? gain * rampAt(1000 + frame) : 0.0f, 1e-6f) << frame;

    // The end comes in the middle of a preview and of a note.
    module()->previewSample(*samples[2], Region(0, kFrames));
    host->process(silence);
    sendMidi(60, 100);
    user.reset();
    host.reset();
    // The one reference left is the one in the vector: neither the stopped preview nor the note
    // holds on to a sample.
    for (const auto& sample : samples) EXPECT_EQ(sample->getReferenceCount(), 1);
}

TEST_F(InstrumentTest, MidiTheKeyboardAndThePadShareTheVoices) {
    engine().getChoir().setMaxVoices(2);
    sendMidi(70, 100);
    sendMidi(71, 100);
    EXPECT_THAT(listSoundingKeys(), ElementsAre(70, 71));

    // Both voices are taken by held notes, so a press displaces key 70. On release that key sounds
    // again, because it is still held.
    for (const auto& [point, key] : {std::pair{kLowestKey, 48}, {kPad, 60}}) {
        user->press(point);
        EXPECT_THAT(listSoundingKeys(), ElementsAre(key, 71));
        user->release(point);
        EXPECT_THAT(listSoundingKeys(), ElementsAre(70, 71));
    }
    sendMidi(71, 0);
    sendMidi(70, 0);
    EXPECT_THAT(listSoundingKeys(), IsEmpty());

    user->press(kLowestKey);
    // The key is still pressed as the editor closes, and no release by the mouse will follow to
    // end its note.
    editor().close();
    EXPECT_THAT(listSoundingKeys(), IsEmpty());
}

TEST_F(InstrumentTest, NotesFromTheHostAndThePadAndChangesOfZoneNeitherCollideNorDeadlock) {
    addZone({36, 59});
    addZone({60, 96});
    std::atomic<bool> done = false;
    std::thread audio([&] {
        Choir::Voices voices;
        Choir& choir = engine().getChoir();
        while (!done) {
            // Keys 30 to 35 lie below both zones and 36 to 41 in the first, so the loop mixes
            // notes with and without a zone.
            for (int key = 30; key < 42; ++key) sendMidi(key, 100);
            settings().setLong(Key::SampleStart, 1 - settings().getLong(Key::SampleStart), Source::Midi);
            for (int key = 30; key < 42; ++key) sendMidi(key, 0);

            // Held across the count and the release, so that the other thread's clicks cannot
            // change the voices in between. By now the loop's own keys are up, which leaves at
            // most the pad's voice.
            const std::scoped_lock lock(choir);
            EXPECT_LE(choir.getActiveVoices(voices), 1);
            choir.releaseVoices(voices);
        }
    });
    for (int round = 0; round < 200; ++round) {
        user->click(kPad);
        zones().selectZone(round % 2);
    }
    done = true;
    audio.join();
    EXPECT_EQ(engine().getActiveVoiceCount(), 0);
}

}  // namespace
}  // namespace velk::test
