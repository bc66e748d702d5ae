/*
 * Checks pads that play a note when clicked, light up with their parameter or key, and take
 * dropped files. Two keys matter for a pad: a click plays key 60 in the voice slot of the pad's
 * index, while MIDI light and dropped samples go by key 36 plus that index. The fixture clones one
 * pad into four, and the log shows which notes reached the engine.
 */
#include "controls/sampler/ControlTriggerButton.h"

#include "sampler/SamplerTest.h"

namespace velk::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Pads of 40 by 40 pixels in a row, each with a parameter of its own.
class ControlTriggerButtonTest : public SamplerTest {
protected:
    // 36 + 24 = 60, so the key of this pad is the one that clicks play.
    static constexpr int kPadOfThePlayedKey = 24;

    ControlTriggerButtonTest() {
        openEditor(R"(<pad class="Trigger" id="pad" parameter="Pad" x="0" y="100" width="40" height="40"/>)");
        for (const int index : {1, 2, kPadOfThePlayedKey}) {
            Control* clone = editor().cloneControl(&pad(0));
            clone->setCloneIndex(index);
            // The cap puts the pad of index 24 right after the others, at 150. Tests reach it as
            // pad(3), by its place in the row.
            clone->moveBy({50 * std::min(index, 3), 0});
            clone->initialize();
        }
    }

    ControlTriggerButton& pad(int n) const { return control<ControlTriggerButton>("pad", n); }
    Point on(int n, int y) const { return pad(n).getAbsoluteOrigin() + Point(20, y); }

    NoteLog played{engine()};
};

TEST_F(ControlTriggerButtonTest, AClickPlaysInThePadsSlotTheLouderTheHigher) {
    user->press(on(2, 10));
    // Height 10 of 40 gives 1 - 10 / 40 = 0.75, and 127 * 0.75 = 95.25 is played as 95.
    EXPECT_EQ(parameter("Pad", 2).getNormalized(), 0.75f);
    EXPECT_EQ(user->getPixel(on(2, 4)), 0xFF7F00u);
    EXPECT_EQ(engine().getChoir().getVoice(0)->getNote().getVoiceSlot(), 2);
    EXPECT_FALSE(pad(3).isOn()) << "Its key is the one that all pads play.";
    // A second button during the press must not start another note.
    pad(2).receive(WindowMessage(nullptr, WindowCode::RightDown, Point(20, 0)));
    user->release(on(2, 10));
    EXPECT_THAT(played.take(), ElementsAre("on 60 velocity 95", "off 60 velocity 0"));

    // The right button plays too, at full velocity on the top edge. The left click at 40 is at the
    // bottom edge, where the value would be 0, and plays nothing.
    user->click(on(0, 0), {}, host::Button::Right);
    user->click(on(0, 40));
    EXPECT_THAT(played.take(), ElementsAre("on 60 velocity 127", "off 60 velocity 0"));
}

TEST_F(ControlTriggerButtonTest, ItsKeyAndTheHostOnlyLightIt) {
    sendMidi(38, 100);
    // The host's change lights the pad but starts no note: the log holds just the MIDI key.
    parameter("Pad", 1).setNormalized(1.0f, Source::Host);
    EXPECT_FALSE(pad(0).isOn());
    EXPECT_TRUE(pad(1).isOn());
    EXPECT_TRUE(pad(2).isOn());
    sendMidi(38, 0);
    EXPECT_FALSE(pad(2).isOn());
    EXPECT_THAT(played.take(), ElementsAre("on 38 velocity 100", "off 38 velocity 0"));
}

TEST_F(ControlTriggerButtonTest, ItsNoteEndsEvenWhenThePadWentDarkUnderThePress) {
    user->press(on(0, 10));
    // Ends key 36, which darkens pad 0, while the key 60 that the press started goes on sounding.
    // The release must not take a dark pad for one without a note.
    sendMidi(36, 0);
    user->release(on(0, 10));
    EXPECT_THAT(listSoundingKeys(), IsEmpty());
}

TEST_F(ControlTriggerButtonTest, ADroppedFileBecomesTheSampleOfItsZoneIfItHasOne) {
    addZone({36, 36});
    addZone({37, 37});
    dropFile(writeSample("snare.wav"), on(1, 20));
    // Key 38 has no zone. findZoneIndex() would answer the outermost one for it, but the drop must
    // not reach that zone, and its sample must not stay behind.
    dropFile(writeSample("unused.wav"), on(2, 20));

    EXPECT_EQ(resources().getSampleFile(zones().getSampleIdAt(0)).getName(), "ramp.wav");
    EXPECT_EQ(resources().getSampleFile(zones().getSampleIdAt(1)).getName(), "snare.wav");
    EXPECT_THAT(resources().listSamples(), testing::Not(testing::HasSubstr("unused")));
}

}  // namespace
}  // namespace velk::test
