// Hosts that do everything at once, from as many threads.

#include "eq/hostile/Hostile.h"
#include "host/Render.h"
#include "support/Popups.h"
#include "support/Signals.h"

namespace ZVK::test {
namespace {

using host::Chunk;
using host::Modifier;
using velk::Point;

// Picks among both ends of the range, a number within it and 1e-40, which is too small for a
// normal float, so that denormal numbers reach the plug-in too. The instance must have at least
// one parameter, or the modulo would divide by zero.
void setAnyParameter(host::Instance& instance, std::mt19937& random) {
    const float values[] = {0.0f, 1.0f, std::generate_canonical<float, 24>(random), 1e-40f};
    const auto index = static_cast<int>(random() % instance.getParameterCount());
    instance.setParameter(index, values[random() % std::size(values)]);
    (void)instance.getParameterDisplay(index);
}

void sendAnyMidi(host::Instance& instance, std::mt19937& random) {
    const auto byte = [&] { return static_cast<std::uint8_t>(random()); };
    // The last field may be any int, so about half of these events carry a negative one.
    const host::MidiEvent noise{{byte(), byte(), byte()}, static_cast<int>(random())};
    instance.sendMidi({&noise, 1});
    instance.sendController(byte() % 4, byte() % 128, byte() % 32);
}

// State is read and written straight back. Another thread may change it in between, but a chunk
// that the plug-in itself has just made must still be accepted, so that result is checked.
void changeAnyState(host::Instance& instance, std::mt19937& random) {
    instance.setProgram(static_cast<int>(random() % instance.getEffect().numPrograms));
    instance.setProgramName(instance.getProgramName());
    const Chunk kind = random() % 4 == 0 ? Chunk::Bank : Chunk::Program;
    EXPECT_TRUE(instance.setChunk(kind, instance.getChunk(kind)));
}

class Storm : public HostileTest {
protected:
    /// Menus and edit boxes are dismissed.
    void playWithAnyControl(host::EditorWindow& user) {
        const std::string types[] = {"Knob", "Button", "PopupMenu", "EQScreen"};
        const std::string& type = types[random() % std::size(types)];
        std::vector<velk::Rect> places;
        for (const auto& entry : skin.getEntries())
            if (entry.get("class") == type) places.push_back(entry.rect);
        // The skin must hold entries of all four classes, since an empty list would divide by zero
        // here.
        const Point point = places.at(random() % places.size()).getCenter();

        const host::Modifiers choices[] = {{}, Modifier::Alt, Modifier::Control, {Modifier::Alt, Modifier::Shift}};
        const host::Modifiers keys = choices[random() % std::size(choices)];
        // From -200 to 199 pixels for a drag. Divided by 50 that makes -4 to 3 wheel steps, and
        // anything from -49 to 49 truncates to a turn of 0.
        const auto offset = [&] { return static_cast<int>(random() % 400) - 200; };
        // Values 2 and 3 share the default, so about half of the moves are drags.
        switch (random() % 4) {
        case 0: return user.turnWheel(point, offset() / 50, keys);
        case 1: return user.doubleClick(point, keys);
        default: return user.drag(point, point + Point(offset(), offset()), keys);
        }
    }

    /// Whatever it has been through, an instance sounds like a new one that was given its state.
    void expectSoundOfItsState(Equalizer& survivor) {
        // These follow the history of the signal.
        for (const char* name : {"Dyn On 1", "Dyn On 2", "AutoGn 1", "AutoGn 2"}) survivor.setSwitch(name, false);
        // Switched before the bank is read below, so that the fresh instance receives the same
        // settings with the chunk.
        survivor.setSwitch("Bypass", false);
        Equalizer fresh(*library, {.hostName = "Live"});
        ASSERT_TRUE(fresh.setChunk(Chunk::Bank, survivor.getChunk(Chunk::Bank)));

        // Both instances go through the same steps, and only the noise after the resume is
        // compared. That works only while makePinkNoise gives both the same noise.
        const auto listen = [](Equalizer& equalizer) {
            host::process(equalizer, host::makeSilence(scaled(8, 4) * kLatency));  // Fades end.
            equalizer.resume();
            return host::render(equalizer, host::makePinkNoise(kLatency)).channels;
        };
        const auto expected = listen(fresh), heard = listen(survivor);
        // The limit scales with the signal: where findLargestStep gives 0.5, the channels may
        // differ by up to 0.005.
        for (const int channel : {0, 1})
            EXPECT_LE(findLargestDifference(heard[channel], expected[channel]),
                      findLargestStep(expected[channel]) / 100);
    }

    Popups popups;
};

TEST_F(Storm, ParametersMidiProgramsStateAndTheEditorAllChangeDuringProcessing) {
    Equalizer equalizer(*library, {.blockSize = 32, .hostName = "Live"});
    {
        // The audio thread also changes parameters itself, about once in 32 blocks, beside the two
        // threads below. All three are declared after the equalizer and in an inner block, so they
        // have stopped before its sound is judged at the end.
        const Pest audio([&](std::mt19937& numbers) {
            if (numbers() % 8 == 0) sendAnyMidi(equalizer, numbers);
            if (numbers() % 32 == 0) setAnyParameter(equalizer, numbers);
            processNoise(equalizer, 32, numbers);
        });
        const Pest automation([&](std::mt19937& numbers) { setAnyParameter(equalizer, numbers); });
        const Pest librarian([&](std::mt19937& numbers) { changeAnyState(equalizer, numbers); });

        for (int round = 0; round < scaled(6, 2); ++round) {
            host::EditorWindow user(equalizer);
            // Arranged before the click, which may not return until the menu has gone.
            popups.choose("Learn...");
            user.click(skin.find("Knob", round % 2 == 0 ? "InputGain" : "OutputGain").getCenter(), {},
                       host::Button::Right);
            for (int move = 0; move < 5; ++move) {
                playWithAnyControl(user);
                user.waitForTicks(1);
            }
            // Steps of 32 frames add up to about kLatency frames while the editor is still open.
            // This thread delivers no messages during either wait, so a worker that needed one
            // from it would never finish its step.
            audio.waitForSteps(kLatency / 32);
            librarian.waitForSteps(1);
        }
    }
    expectSoundOfItsState(equalizer);
}

TEST_F(Storm, StateThatOneThreadIsCopyingOutlastsAnotherThreadsRequest) {
    const Equalizer equalizer(*library);
    // The plug-in stores a pointer to memory of its own here, so the bytes are copied at once for
    // reference.
    char* bytes = nullptr;
    const auto size = equalizer.dispatch(EffectOpcode::GetChunk, 0, 0, static_cast<void*>(&bytes));
    const std::string copy(bytes, size);
    std::jthread([&] {
        for (int round = 0; round < 8; ++round) (void)equalizer.getChunk(Chunk::Program);
    }).join();
    // Reads through the first request's pointer after eight later requests have finished.
    // Comparing inside EXPECT_TRUE keeps the binary state out of a failure's message.
    EXPECT_TRUE(std::string_view(bytes, size) == copy);
}

TEST_F(Storm, TheHostCallsBackFromInsideEveryNotificationAndWaitsForAnotherThreadThatDoesToo) {
    // Empty at first, because the callback has to refer to the instance that is built with it.
    // Calls made during construction must therefore be none of the three edit notifications, which
    // use the instance.
    std::optional<Equalizer> equalizer;
    int openGestures = 0;
    int automated = 0;
    const auto callBack = [&](const host::Notification& call) {
        if (call.opcode == HostOpcode::BeginEdit) {
            ++openGestures;
        } else if (call.opcode == HostOpcode::EndEdit) {
            --openGestures;
        } else if (call.opcode == HostOpcode::Automate) {
            ++automated;
            equalizer->setParameter(call.index, call.value);
        } else {
            return std::nullopt;
        }
        (void)equalizer->getParameterDisplay(call.index);
        equalizer->dispatch(EffectOpcode::EditIdle);
        // The notifying thread waits in join, so a lock that the plug-in held while notifying, and
        // that these calls need, would stop both for ever. The new thread can use the fixture's
        // random numbers without a lock, as the waiting thread draws none.
        std::jthread([&] {
            setAnyParameter(*equalizer, random);
            if (random() % 16 == 0) changeAnyState(*equalizer, random);
            processNoise(*equalizer, 64, random);
        }).join();
        return std::nullopt;
    };
    equalizer.emplace(*library, host::Setup{.hostName = "Live", .intercept = callBack});
    {
        host::EditorWindow user(*equalizer);
        // One fixed turn comes first, so that the count of automated edits does not rest on random
        // moves alone.
        user.turnWheel(skin.find("Knob", "InputGain").getCenter(), 1);
        for (int move = 0; move < scaled(40, 6); ++move) playWithAnyControl(user);
    }
    EXPECT_GT(automated, 0);
    EXPECT_EQ(openGestures, 0);
    expectSoundOfItsState(*equalizer);
}

// Wine hangs when a 64th thread of a process registers a drop target, so one process can repeat this only 21 times.
TEST_F(Storm, InstancesAndTheirEditorsComeAndGoOnSeveralThreadsAtOnce) {
    const auto liveOneLife = [&](std::mt19937& numbers) {
        Equalizer equalizer(*library);
        equalizer.setProgram(static_cast<int>(numbers() % equalizer.getEffect().numPrograms));
        for (int opening = 0; opening < 3; ++opening) {
            host::EditorWindow user(equalizer);
            processNoise(equalizer, kLatency / 2, numbers);
            user.turnWheel(findKnob(), 1);
            user.waitForTicks(1);
        }
    };
    // Three threads a run make 63 after 21 runs, one short of the 64th.
    const Pest first(liveOneLife), second(liveOneLife), third(liveOneLife);
    for (const Pest* each : {&first, &second, &third}) each->waitForSteps(1);
}

}  // namespace
}  // namespace ZVK::test
