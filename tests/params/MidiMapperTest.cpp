/*
 * Maps MIDI controllers to two parameters of a running plug-in and checks the outcome in the
 * mapper, in the parameters it moves and in the integers it keeps in the user's preferences. The
 * mapper takes in that store when the plug-in starts, and its changes are there once the plug-in
 * has gone. So the tests write entries before a restart, and read them after one or after the
 * instances are destroyed.
 */
#include "params/MidiMapper.h"

#include "core/bus/TimerMessage.h"
#include "params/ParameterValue.h"
#include "support/PluginTest.h"

namespace velk::test {
namespace {

struct MidiMapping : PluginTest {
    void SetUp() override {
        startPlugin(R"(<Cutoff class='ParameterValue' type='float' name='Cutoff' automatable='true'/>
                       <Pan class='ParameterValue' type='float' name='Pan' minval='-1' automatable='true'/>)");
    }

    MidiMapper<Parameter*>& mapper() { return *plugin().getMidiMapper(); }
    Parameter* cutoff() { return &parameter("Cutoff"); }
    Parameter* pan() { return &parameter("Pan"); }
    void move(int controller) { mapper().receive(MidiMessage(nullptr, controller, 0.5f, 0)); }

    // Opens the store by the name the mapper uses, and creates it if nothing was stored yet, so
    // that a test can fill it first.
    static std::unique_ptr<Preferences> openStore() {
        return Mission::getUserPreferences().openChild("MIDI Controllers", Preferences::Mode::Create);
    }
};

TEST_F(MidiMapping, IsOneToOneAndTheOptionsStayWithTheController) {
    mapper().map(10, cutoff());
    mapper().map(7, cutoff());
    EXPECT_EQ(mapper().getTarget(10), nullptr);
    mapper().setInvert(7, true);

    // Giving controller 7 to Pan takes it from Cutoff, which then reports -1, for no controller.
    // The inversion set while it moved Cutoff now applies to Pan.
    mapper().map(7, pan());
    EXPECT_EQ(mapper().getController(cutoff()), -1);
    EXPECT_EQ(mapper().getController(pan()), 7);
    EXPECT_TRUE(mapper().getInvert(7));

    mapper().map(7, nullptr);
    EXPECT_EQ(mapper().getController(pan()), -1);
}

TEST_F(MidiMapping, AControllerMovesOnlyTheParameterItIsMappedTo) {
    ParameterValue<float> loose(nullptr, "Loose", "Loose", 0, 0, 1);
    EXPECT_EQ(loose.getHostIndex(), Parameter::kUnlisted);
    const float cutoffBefore = cutoff()->getNormalized();
    plugin().mapController(7, &loose);
    plugin().processController(7, 1.0f, 0);
    // The parameter lives on this test's stack and the plug-in outlives it, so the mapping must go
    // before the test returns.
    plugin().unmapParameter(&loose);
    EXPECT_EQ(loose.getNormalized(), 1.0f);
    EXPECT_EQ(cutoff()->getNormalized(), cutoffBefore);
}

TEST_F(MidiMapping, IgnoresNumbersThatAreNoController) {
    // The numbers just outside 0 to 255, the range that fits the low eight bits of a stored entry.
    for (const int number : {-1, 256}) {
        mapper().map(number, pan());
        mapper().setInvert(number, true);
        mapper().setRangeMode(number, RangeMode::Negative);
        EXPECT_EQ(mapper().getTarget(number), nullptr);
        EXPECT_FALSE(mapper().getInvert(number));
        EXPECT_EQ(mapper().getRangeMode(number), RangeMode::Full);
    }
}

TEST_F(MidiMapping, LearningTakesTheNextControllerUnlessTimeRunsOut) {
    mapper().learn(pan(), "Pan");
    // A second request replaces the first: the next controller goes to Cutoff, and Pan gets none.
    // That controller also ends the learning, so 20 maps nothing.
    mapper().learn(cutoff(), "Cutoff");
    move(MidiMessage::kPitchWheel);
    move(20);
    EXPECT_EQ(mapper().getController(cutoff()), MidiMessage::kPitchWheel);

    mapper().learn(pan(), "Pan");
    // Delivers the timeout by hand instead of waiting for it. Pan was still being learned, and 20
    // must now stay unmapped.
    mapper().receive(TimerMessage(nullptr, fourCC("MMto")));
    move(20);
    EXPECT_EQ(mapper().getTarget(20), nullptr);
}

TEST_F(MidiMapping, StoresEachAssignmentAsOneIntegerUnderItsDisplayName) {
    // The low eight bits hold the controller, 256 inverts it, 512 is the positive range and 1024
    // the negative: 600 is 512 + 88.
    openStore()->setInt("Pan", 600);
    openStore()->setInt("Renamed", 3);
    restartPlugin();
    EXPECT_EQ(mapper().getTarget(88), pan());
    EXPECT_EQ(mapper().getRangeMode(88), RangeMode::Positive);

    mapper().map(74, cutoff());
    mapper().setInvert(74, true);
    mapper().setRangeMode(88, RangeMode::Negative);
    restartPlugin();
    // 330 is 256 + 74, and 1112 is 1024 + 88. No parameter is called Renamed, so its entry is
    // dropped.
    EXPECT_EQ(openStore()->getInt("Cutoff"), 330);
    EXPECT_EQ(openStore()->getInt("Pan"), 1112);
    EXPECT_EQ(openStore()->getInt("Renamed"), std::nullopt);
    EXPECT_TRUE(mapper().getInvert(74));
    EXPECT_EQ(mapper().getRangeMode(88), RangeMode::Negative);
}

TEST_F(MidiMapping, AnInstanceThatLearnedNothingDoesNotUndoAnother) {
    // This instance starts before the mapping is made and closes after it is stored, so writing
    // back its own empty view would erase it.
    auto idle = std::make_unique<TestHost>();
    mapper().map(74, cutoff());
    host.reset();
    idle.reset();
    restartPlugin();
    EXPECT_EQ(mapper().getTarget(74), cutoff());
}

TEST_F(MidiMapping, WhatTwoInstancesLearnAndForgetAddsUp) {
    openStore()->setInt("Pan", 10);
    restartPlugin();
    auto other = std::make_unique<TestHost>();
    Plugin& second = *other->getPlugin();
    second.mapController(74, second.getSettings()->findParameter("Cutoff"));
    plugin().unmapParameter(pan());
    // The second instance closes last and still has Pan on 10 from its start. It must store only
    // what it changed itself, or Pan would return.
    host.reset();
    other.reset();
    EXPECT_EQ(openStore()->getValueNames(), std::vector<std::string>{"Cutoff"});

    restartPlugin();
    other = std::make_unique<TestHost>();
    mapper().map(11, pan());
    other->getPlugin()->getMidiMapper()->setInvert(74, true);
    host.reset();
    other.reset();
    EXPECT_EQ(openStore()->getInt("Pan"), 11);
    EXPECT_EQ(openStore()->getInt("Cutoff"), 330);
}

}  // namespace
}  // namespace velk::test
