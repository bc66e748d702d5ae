/*
 * Sends MIDI events into a running gain plug-in and watches where they end up. Notes and the
 * modulation wheel go to the engine, which here records what it gets; mapped controllers, pitch
 * bend and pressure go through the mapping to parameters. A mapping has to be in place before the
 * event that uses it.
 */
#include "core/bus/MidiMessage.h"
#include "params/MidiMapper.h"
#include "plugin/GainTest.h"
#include "sampler/Note.h"

#include <limits>

namespace velk::test {
namespace {

struct ListeningEngine : Engine {
    using Engine::Engine;
    void playNote(const Note& note) override { notes.push_back(note); }
    void setModulation(float amount) override { modulation = amount; }

    std::vector<Note> notes;
    float modulation = 0.0f;
};

struct ListeningInfo : GainInfo {
    std::unique_ptr<Engine> createEngine(Module* module) const override {
        return std::make_unique<ListeningEngine>(module);
    }
};

class PluginMidiTest : public GainTestOf<ListeningInfo> {
protected:
    ListeningEngine& engine() const { return static_cast<ListeningEngine&>(*module()->getEngine()); }
};

TEST_F(PluginMidiTest, NotesAndTheWheelReachTheEngine) {
    // The upper half of the status byte is the kind and the lower half the channel, so 0x93 is a
    // note on for channel 3.
    plugin().processMidiEvent({.status = 0x93, .data1 = 60, .data2 = 100, .deltaFrames = 17, .detune = -5});
    // A note on with velocity 0 counts as a note off. The 0xA0 event below is key pressure and
    // makes no note, which leaves three.
    plugin().processMidiEvent({0x90, 61, 0});
    plugin().processMidiEvent({0x80, 62, 64});
    plugin().processMidiEvent({0xA0, 63, 64});
    plugin().processMidiEvent({0xB5, 1, 127});

    ASSERT_EQ(engine().notes.size(), 3U);
    const Note& first = engine().notes[0];
    EXPECT_EQ(std::tuple(first.getKind(), first.getChannel(), first.getKey(), first.getVelocity(),
                         first.getDeltaFrames(), first.getDetune(), first.getOwner()),
              std::tuple(Note::Kind::On, 3, 60, 100, 17, -5, module()));
    EXPECT_EQ(engine().notes[1].getKind(), Note::Kind::Off);
    EXPECT_EQ(engine().notes[2].getKind(), Note::Kind::Off);
    EXPECT_EQ(engine().modulation, 1.0f);
}

TEST_F(PluginMidiTest, PitchBendAndPressureActAsControllers) {
    plugin().mapController(MidiMessage::kPitchWheel, &at(kLeftLevel1));
    plugin().mapController(MidiMessage::kChannelPressure, &at(kLeftLevel2));
    // The two data bytes form 14 bits, low part first: 0x40 times 128 is 8192, half of 16384. The
    // highest value is 16383, so the wheel never quite reaches 1.
    plugin().processMidiEvent({0xE0, 0x00, 0x40});
    EXPECT_EQ(at(kLeftLevel1).getNormalized(), 0.5f);
    plugin().processMidiEvent({0xE0, 0x7F, 0x7F});
    EXPECT_EQ(at(kLeftLevel1).getNormalized(), 16383.0f / 16384.0f);
    // Channel pressure has its value in the first data byte; the 0x7F in the second must be
    // ignored.
    plugin().processMidiEvent({0xD0, 0, 0x7F});
    EXPECT_EQ(at(kLeftLevel2).getNormalized(), 0.0f);

    plugin().unmapParameter(&at(kLeftLevel1));
    plugin().processMidiEvent({0xE0, 0, 0});
    EXPECT_GT(at(kLeftLevel1).getNormalized(), 0.5f);
}

TEST_F(PluginMidiTest, RangeModesApplyToRangesAroundZeroOnly) {
    using enum RangeMode;
    const struct {
        GainParameter target;
        RangeMode mode;
        bool inverted;
        float atRest, atFullTravel;
    } cases[] = {
        {kPan, Full, false, -1, 3},     {kPan, Full, true, 3, -1},      {kPan, Positive, false, 0, 3},
        {kPan, Positive, true, 3, 0},   {kPan, Negative, false, 0, -1}, {kPan, Negative, true, -1, 0},
        {kGain, Negative, false, 0, 2}, {kGain, Positive, true, 2, 0},
    };
    // Pan runs from -1 to 3, so Positive uses 0 to 3 and Negative goes from 0 down to -1;
    // inverting swaps the ends. Gain runs from 0 to 2 and has no negative side, so the mode is
    // ignored and only the inversion counts.
    for (const auto& [target, mode, inverted, atRest, atFullTravel] : cases) {
        SCOPED_TRACE(testing::Message() << at(target) << ", mode " << static_cast<int>(mode) << ", " << inverted);
        plugin().mapController(7, &at(target));
        plugin().getMidiMapper()->setRangeMode(7, mode);
        plugin().getMidiMapper()->setInvert(7, inverted);
        plugin().processController(7, 0.0f, 0);
        EXPECT_FLOAT_EQ(at(target).getFloat(), atRest);
        plugin().processController(7, 1.0f, 0);
        EXPECT_FLOAT_EQ(at(target).getFloat(), atFullTravel);
    }
}

TEST_F(PluginMidiTest, AnOffsetOutsideTheBlockIsLimitedToIt) {
    plugin().mapController(7, &at(kGain));
    // An offset before the block lands on sample 0, and one past it on the last sample; the later
    // of the two leaves the final 0.75.
    plugin().processController(7, 0.25f, std::numeric_limits<int>::min());
    EXPECT_EQ(settings().lookupSchedule("Gain", 0), 0.25f);
    plugin().processController(7, 0.75f, std::numeric_limits<int>::max());
    EXPECT_EQ(settings().lookupSchedule("Gain", plugin().getBlockSize() - 1), 0.75f);
    EXPECT_EQ(at(kGain).getNormalized(), 0.75f);
}

TEST_F(PluginMidiTest, AControllerMarksThePresetModifiedAndAutomationDoesNot) {
    at(kGain).setNormalized(0.1f, Source::Host);
    EXPECT_FALSE(plugin().isModified());
    plugin().mapController(7, &at(kGain));
    plugin().processController(7, 0.2f, 0);
    EXPECT_TRUE(plugin().isModified());
}

}  // namespace
}  // namespace velk::test
