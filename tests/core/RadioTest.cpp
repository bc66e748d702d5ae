/*
 * Exercises the message bus: radios broadcast to the listeners tuned in to them, and each relation
 * has to vanish from both sides when either one ends it or dies. The first tests cover delivery,
 * copying and stored values on one thread. The plugin test moves a radio between owners and
 * watches which parameters it follows. Two tests then race destruction against broadcasting and
 * against itself, and the last ones check how messages are identified and cloned.
 */
#include "core/bus/Radio.h"

#include "Listener.h"
#include "core/bus/ParameterMessage.h"
#include "core/bus/PluginMessage.h"
#include "core/bus/TimerMessage.h"
#include "core/bus/WindowMessage.h"
#include "support/AllocationCounter.h"
#include "support/PluginTest.h"

#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace velk::test {
namespace {

const PluginMessage kNews(nullptr, PluginCode::EffectChanged);

TEST(Radio, DeliversOnceToEachListenerWithoutAllocating) {
    Radio station;
    Listener twice, gone;
    twice.tuneIn(&station);
    // Tuning in again adds no second relation, so the listener hears the message once.
    twice.tuneIn(&station);
    gone.tuneIn(&station);
    gone.tuneOut(&station);

    // Starts counting after the tuning in, which may allocate. The long parameter name would show
    // up here if the message copied it.
    const AllocationCounter heap;
    const bool succeeded =
        station
            .broadcast(ParameterMessage(&station, ParameterCode::ValueChanged, "ANameTooLongToBeStoredInPlace", 0, 1.0f,
                                        1.0f, Source::Host))
            .succeeded();
    EXPECT_EQ(heap.getCount(), 0);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(twice.heard, 1);
    EXPECT_EQ(gone.heard, 0);
}

TEST(Radio, KeepsItsPlaceWhenListenersComeAndGoDuringABroadcast) {
    Radio station;
    std::array<Listener, 6> row;  // An array, because delivery goes by address.
    // Listener 0 stays out at first. It has the lowest address, so it joins behind the point that
    // delivery has reached.
    for (int i : {1, 2, 3, 4, 5}) row[i].tuneIn(&station);
    row[1].reaction = [&](const Message&) { row[0].tuneIn(&station); };
    row[2].reaction = [&](const Message&) { row[2].tuneOut(&station); };
    row[3].reaction = [&](const Message&) {
        // Listener 1 has already heard the message and keeps its count of 1. Listener 4 is still
        // to come and must be skipped, while 5 behind it must still be reached.
        row[1].tuneOut(&station);
        row[4].tuneOut(&station);
    };

    station.broadcast(kNews);
    const std::array expected{0, 1, 1, 1, 0, 1};
    for (std::size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i].heard, expected[i]) << "listener " << i;
}

TEST(Radio, LeavesNoRelationBehindWhicheverSideGoesFirst) {
    Listener survivor;
    auto station = std::make_unique<Radio>();
    auto listener = std::make_unique<Radio>();
    survivor.tuneIn(station.get());
    // A radio may listen to itself, and its destructor has to cope with finding itself in its own
    // list.
    station->tuneIn(station.get());
    listener->tuneIn(&survivor);

    station.reset();
    listener.reset();
    EXPECT_FALSE(survivor.hasListeners());

    Radio leaving;
    survivor.tuneIn(&leaving);
    // No one calls tuneOut here. The survivor's receive() hands the message on to Radio::receive,
    // and the relation is gone afterwards.
    leaving.broadcast(PluginMessage(&leaving, PluginCode::SenderGoesAway));
    EXPECT_FALSE(leaving.hasListener(&survivor));
}

TEST(Radio, AssignmentRecordsTheCopiedRelationsOnBothSides) {
    Radio station, source;
    Listener listener;
    source.tuneIn(&station);
    listener.tuneIn(&source);
    {
        Radio target;
        // Copies both directions: target now listens to the station, and the listener now also
        // listens to target.
        target = source;
        EXPECT_TRUE(station.hasListener(&target));
        target.broadcast(kNews);
        EXPECT_EQ(listener.heard, 1);
    }
    source.tuneOut(&station);
    // Would fail if the target's destructor had left its copied relation with the station behind.
    EXPECT_FALSE(station.hasListeners());
}

TEST(Radio, StoresValuesByKeyAndReplacesThemInPlace) {
    Radio radio;
    EXPECT_EQ(radio.getValue<long>(7), 0);
    // Reading a missing key gives zero and must not create an entry.
    EXPECT_FALSE(radio.hasValue(7));
    radio.setValue(7, 1L);
    EXPECT_TRUE(radio.hasValue(7));
    const AllocationCounter heap;
    radio.setValue(7, 2L);
    EXPECT_EQ(heap.getCount(), 0);
    EXPECT_EQ(radio.getValue<long>(7), 2);
}

using RadioInAPlugin = PluginTest;

TEST_F(RadioInAPlugin, ANewOwnerExchangesOnlyTheFollowedParametersOfModuleScope) {
    startPlugin(R"(<Gain class="ParameterValue" type="float" name="Gain" scope="module"/>
                   <Zoom class="ParameterValue" type="float" name="Zoom" scope="plugin"/>)");
    const TestHost otherHost;
    Module* otherModule = otherHost.getPlugin()->getFirstModule();
    const Parameter& otherGain = *otherModule->getSettings()->findParameter("Gain");
    // Declared after the other host, so it is destroyed first, while the parameters it may follow
    // still exist.
    Radio radio(module());
    radio.follow("Gain");
    radio.follow("Zoom");
    EXPECT_TRUE(parameter("Gain").hasListener(&radio));

    // Gain has module scope and is exchanged for the new module's parameter of that name. Zoom has
    // plugin scope and stays with the first plugin.
    radio.setOwner(otherModule);
    EXPECT_FALSE(parameter("Gain").hasListener(&radio));
    EXPECT_TRUE(otherGain.hasListener(&radio));
    EXPECT_TRUE(parameter("Zoom").hasListener(&radio));

    radio.unfollow("Gain");
    EXPECT_FALSE(otherGain.hasListener(&radio));
    // Returning to the first owner must not bring Gain back, because unfollow also removed the
    // name from what the radio follows.
    radio.setOwner(module());
    EXPECT_FALSE(parameter("Gain").hasListener(&radio));
}

/// Takes no care of its own, and counts the messages that find it half destroyed.
class CarelessListener : public Radio {
public:
    explicit CarelessListener(std::atomic<int>& lateMessages) : lateMessages_(lateMessages) {}
    // The yield widens the moment in which a late message could arrive. Nothing here tunes out, so
    // Radio itself has to end delivery before this body starts.
    ~CarelessListener() override {
        dying_ = true;
        std::this_thread::yield();
    }
    bool receive(const Message&) override {
        if (dying_) ++lateMessages_;
        return true;
    }

private:
    std::atomic<int>& lateMessages_;
    // Atomic, because the destroying thread sets it while a broadcasting thread may read it.
    std::atomic<bool> dying_ = false;
};

TEST(Radio, ListenersCanBeDestroyedWhileOtherThreadsBroadcast) {
    std::array<Radio, 2> stations;
    std::atomic<int> lateMessages = 0;
    // Declared after the stations and the counter, so its threads are stopped and joined before
    // anything they use is destroyed.
    std::vector<std::jthread> broadcasters;
    for (Radio& station : stations) {
        broadcasters.emplace_back([&](const std::stop_token& stop) {
            for (; !stop.stop_requested(); std::this_thread::yield()) station.broadcast(kNews);
        });
    }
    const auto comeAndGo = [&] {
        for (int round = 0; round < 1000; ++round) {
            const auto listener = std::make_unique<CarelessListener>(lateMessages);
            for (Radio& station : stations) listener->tuneIn(&station);
            // Half of the listeners leave one station themselves, so destruction meets both one
            // and two remaining relations.
            if (round % 2 == 0) listener->tuneOut(&stations[0]);
        }
    };
    std::jthread other(comeAndGo);
    comeAndGo();
    // Waits explicitly, because the other thread's listeners would still be tuned in when the
    // stations are checked below.
    other.join();

    EXPECT_EQ(lateMessages, 0);
    EXPECT_FALSE(stations[0].hasListeners() || stations[1].hasListeners());
}

TEST(Radio, TwoThatListenToEachOtherCanBeDestroyedAtOnce) {
    Radio witness;
    for (int round = 0; round < 100; ++round) {
        std::array pair{std::make_unique<Radio>(), std::make_unique<Radio>()};
        for (int i : {0, 1}) {
            // Each of the pair is both listener and station to the other, so both destructors need
            // to change both radios. Taking locks in opposite orders could make them wait for each
            // other.
            pair[i]->tuneIn(pair[1 - i].get());
            pair[i]->tuneIn(&witness);
        }
        // Spinning, because this runtime's std::latch can miss its wake-up and wait for ever.
        std::atomic<int> arrived = 0;
        const auto arriveAndWait = [&] {
            for (++arrived; arrived < 2;) std::this_thread::yield();
        };
        // Joined at the end of each round, before the counter and the pair it refers to go out of
        // scope.
        const std::jthread other([&] {
            arriveAndWait();
            pair[0].reset();
        });
        arriveAndWait();
        pair[1].reset();
    }
    EXPECT_FALSE(witness.hasListeners());
}

TEST(Message, IsKnownByKindAndCodeTogether) {
    const PluginMessage selected(nullptr, PluginCode::ProgramSelected);
    EXPECT_TRUE(selected.is(PluginCode::PresetsClean, PluginCode::ProgramSelected));
    EXPECT_FALSE(selected.is(MidiCode::NoteOn));  // The same number in another kind.
    EXPECT_EQ(selected.as<WindowMessage>(), nullptr);

    // The constructor derives the buttons from the code; moving the pointer gives none.
    EXPECT_EQ(WindowMessage(nullptr, WindowCode::LeftUp).buttons, MouseButton::Left);
    EXPECT_EQ(WindowMessage(nullptr, WindowCode::RightDown).buttons, MouseButton::Right);
    EXPECT_EQ(WindowMessage(nullptr, WindowCode::PointerMoved).buttons, MouseButton::None);
}

TEST(Message, ACloneOwnsItsNameAndForgetsTheTimesOfATick) {
    std::string name = "DynamicEQThreshold";
    const auto change =
        ParameterMessage(nullptr, ParameterCode::ValueChanged, name, 3, -0.25f, 0.5f, Source::Midi).clone();
    // Overwrites the characters without changing the length. A clone that merely pointed at them
    // would now read a row of x.
    name.assign(name.size(), 'x');
    EXPECT_EQ(change->as<ParameterMessage>()->name, "DynamicEQThreshold");
    EXPECT_EQ(change->data.asFloat(), -0.25f);

    TimerMessage tick(nullptr, fourCC("test"));
    tick.elapsed = 1.0;
    const auto copy = tick.clone();
    // The code packs its characters from the highest byte down: 't' is 0x74, 'e' 0x65, 's' 0x73.
    EXPECT_TRUE(isTick(*copy, 0x74657374));
    EXPECT_EQ(copy->as<TimerMessage>()->elapsed, 0.0);
}

}  // namespace
}  // namespace velk::test
