// Hosts that open editors too early, and close instances in any order or not at all.

#include "eq/hostile/Hostile.h"
#include "host/MessagePump.h"
#include "support/ChildProcess.h"

#include <memory>
#include <windows.h>

namespace ZVK::test {
namespace {

using velk::Point;

using Closing = HostileTest;

TEST_F(Closing, TheEditorWorksWhileSuspendedWhateverTheRateAndTheBlockSize) {
    for (const float rate : {0.0f, 1.0f, 2e9f}) {
        // The instance stays suspended until resume() below, so both drags and the two pictures
        // come before any audio is processed.
        Equalizer equalizer(*library, {.sampleRate = rate, .blockSize = 0, .resume = false});
        equalizer.switchEverythingOn();
        host::EditorWindow user(equalizer);
        user.waitForTicks();
        const host::Picture before = user.capture();

        const Point corner = skin.find("EQScreen").getTopLeft() + Point(40, 40);
        user.drag(corner, corner + Point(50, 20), host::Modifier::Control);
        user.drag(findKnob(), findKnob() + Point(0, 30));
        user.waitForTicks();
        EXPECT_FALSE(user.capture() == before) << rate;

        equalizer.resume();
        processNoise(equalizer, 2 * kLatency, random);
        user.waitForTicks();
    }
}

TEST_F(Closing, AnEditorWithoutAParentDoesNotKeepTheInstanceAlive) {
    // The body checks nothing itself. The fixture's TearDown does, by requiring that the DLL
    // unloads although the editor was opened and never closed.
    const Equalizer equalizer(*library);
    equalizer.dispatch(EffectOpcode::EditOpen);
}

TEST_F(Closing, ManyInstancesCloseInAnyOrderWithOrWithoutTheirEditorsOpen) {
    struct Track {
        Equalizer equalizer;
        std::unique_ptr<host::EditorWindow> window;
    };
    // Shuffling moves only the pointers, so each equalizer keeps the address that its window was
    // given.
    std::vector<std::unique_ptr<Track>> tracks;
    for (int index = 0; index < scaled(32, 5); ++index) {
        Track& track = *tracks.emplace_back(new Track{Equalizer(*library)});
        track.equalizer.setProgram(index % track.equalizer.getEffect().numPrograms);
        // Tracks 0, 4, 8 and so on get a window: 8 of 32, or 2 of 5.
        if (index % 4 == 0) track.window = std::make_unique<host::EditorWindow>(track.equalizer);
    }

    std::ranges::shuffle(tracks, random);
    for (; !tracks.empty(); tracks.pop_back()) {
        // The survivors, and the one about to close, must still give proper sound after each
        // earlier close.
        for (const auto& track : tracks) processNoise(track->equalizer, 256, random);
        host::pumpMessages();
        Track& last = *tracks.back();
        if (last.window) last.window->turnWheel(findKnob(), 1);
        // The host's window object still exists here, so closing the instance must itself destroy
        // the editor inside it.
        last.equalizer.close();
        EXPECT_FALSE(last.window && IsWindow(last.window->getEditor()));
    }
}

// The prefix keeps this out of ordinary runs, since it ends the whole process. The next test runs
// it in a child.
TEST_F(Closing, DISABLED_ExitWithAnInstanceAtWork) {
    Equalizer equalizer(*library);
    equalizer.switchEverythingOn();
    host::EditorWindow user(equalizer);
    const Pest audio([&](std::mt19937& numbers) { processNoise(equalizer, 32, numbers); });
    const Pest librarian([&](std::mt19937&) { (void)equalizer.getChunk(host::Chunk::Program); });
    user.waitForTicks();
    // No destructor of these locals runs, and both threads may be inside the plug-in when they are
    // ended.
    ExitProcess(42);
}

TEST_F(Closing, AHostMayExitWithoutClosingAnything) {
    // 42 is neither success nor the usual code of a failed test, so it shows that the exit itself
    // was reached and completed.
    EXPECT_EQ(runInChild("Closing.DISABLED_ExitWithAnInstanceAtWork"), 42u);
}

}  // namespace
}  // namespace ZVK::test
