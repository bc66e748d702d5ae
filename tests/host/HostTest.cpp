/*
 * Runs the host against DelayEffect, whose output is known exactly: the input, 100 frames later. A
 * test acts on the host's side through instance and reads on the plug-in's side, through effect,
 * what arrived there. Each fixture test loads an instance of its own, so those records start
 * empty. Rendering, MIDI, playback and the editor window are covered in this way; the command-line
 * options need no plug-in.
 */
#include "host/DelayEffect.h"
#include "host/EditorWindow.h"
#include "host/MessagePump.h"
#include "host/Options.h"
#include "host/Playback.h"
#include "host/Render.h"
#include "host/Stop.h"
#include "support/Sandbox.h"

#include <gmock/gmock.h>

namespace host {
namespace {

using test::DelayEffect;
using testing::ElementsAre;

class Host : public testing::Test {
protected:
    Instance instance{DelayEffect::create};
    // Refers to the object behind instance, so it must be declared after it and is valid only
    // while instance lives.
    DelayEffect& effect = DelayEffect::of(instance.getEffect());
};

TEST_F(Host, RendersInTheChosenBlocksWithTheLatencyTakenOut) {
    const auto noise = makePinkNoise(500);
    EXPECT_EQ(render(instance, noise, {7, 250}), noise);
    // The sizes are used in turn until 600 frames are through, the 500 of the noise and 100 to
    // flush the delay. The first five blocks make 521, which leaves 79.
    EXPECT_THAT(effect.blockSizes, ElementsAre(7, 250, 7, 250, 7, 79));
    // Unlike render(), process() leaves the latency in: the impulse comes out at frame 100.
    EXPECT_EQ(process(instance, makeImpulse(200)), makeImpulse(200, DelayEffect::kLatency));
}

// A mono input goes into both channels, and each block of output comes with the input that it belongs to.
TEST_F(Host, StreamsWhatItRendersAndChecksBeforeEachBlockAndAfterTheLast) {
    const auto noise = makePinkNoise(1500);
    AudioSound mono(Audio{noise.sampleRate, {noise.channels.front()}});
    Audio heard{noise.sampleRate, std::vector<std::vector<float>>(2)};
    Audio paired = heard;
    int checks = 0;
    // Collects just the frames from offset that each call announces. The input is gathered in the
    // same way, so a shift between the two would show in paired.
    const auto take = [&](const Audio& input, const Audio& output, std::size_t offset, std::size_t frames) {
        for (std::size_t channel = 0; channel < 2; ++channel) {
            const auto append = [&](Audio& to, const Audio& from) {
                const auto start = from.channels[channel].begin() + static_cast<std::ptrdiff_t>(offset);
                to.channels[channel].insert(to.channels[channel].end(), start,
                                            start + static_cast<std::ptrdiff_t>(frames));
            };
            append(heard, output);
            append(paired, input);
        }
    };
    renderStream(instance, mono, take, [&] { ++checks; });

    const Audio both{noise.sampleRate, {noise.channels.front(), noise.channels.front()}};
    EXPECT_EQ(heard, both);
    EXPECT_EQ(paired, both);
    EXPECT_THAT(effect.blockSizes, ElementsAre(512, 512, 512, 64)) << "1500 frames and the latency of 100";
    // One check before each of the 4 blocks and one after the last.
    EXPECT_EQ(checks, 5);
}

// The last check comes after the last block, so that a stop asked for while it is processed keeps the file as it was.
TEST(HostStream, EndsAtTheBlockBeforeWhichTheCheckThrows) {
    // Before the first block, in the middle, and after the fourth and last.
    for (const int stopAt : {1, 3, 5}) {
        Instance instance(DelayEffect::create);
        AudioSound sound(makePinkNoise(1500));
        int checks = 0;
        const auto check = [&] {
            if (++checks == stopAt) throw std::runtime_error("stopped");
        };
        EXPECT_THROW(renderStream(
                         instance, sound, [](auto&&...) {}, check),
                     std::runtime_error);
        // The check that throws comes ahead of its block, so stopping at the third leaves two
        // processed.
        EXPECT_EQ(DelayEffect::of(instance.getEffect()).blockSizes.size(), static_cast<std::size_t>(stopAt - 1));
    }
}

TEST_F(Host, KeepsTheNotificationsOfEachInstanceApart) {
    Instance other(DelayEffect::create);
    // The plug-in answers this call with an Automate message to its host, which has to reach the
    // instance that it came from.
    instance.setParameter(0, 0.5f);

    EXPECT_THAT(other.takeNotifications(), ElementsAre());
    EXPECT_THAT(instance.takeNotifications(), ElementsAre(Notification{vst::HostOpcode::Automate, 0, 0.5f}));
    // Taking the notifications empties the list.
    EXPECT_THAT(instance.takeNotifications(), ElementsAre());
}

TEST_F(Host, SendsMoreEventsThanTheListDeclares) {
    std::vector<MidiEvent> events(5, {{0x90, 60, 100}});
    events.back().frame = 17;
    instance.sendMidi(events);

    ASSERT_EQ(effect.midi.size(), events.size());
    EXPECT_EQ(effect.midi.back().deltaFrames, 17);
    // The event has three bytes, and the fourth is filled with 0.
    EXPECT_THAT(effect.midi.back().midiData, ElementsAre(0x90, 60, 100, 0));
}

TEST_F(Host, PlaysOnItsOwnThreadUntilItIsStopped) {
    {
        // A hundred frames last only a few milliseconds at usual rates, so reaching 0.05 seconds
        // means that playback goes on past the end of the sound.
        const Playback playback(instance, makeSine(100, 441, 1));
        ASSERT_TRUE(pumpUntil([&] { return playback.getSecondsPlayed() > 0.05; }));
    }
    // Read only after the block above has ended the playback, so its thread no longer adds to the
    // list.
    EXPECT_THAT(effect.blockSizes,
                testing::AllOf(testing::SizeIs(testing::Ge(5)), testing::Each(instance.getBlockSize())));
}

TEST_F(Host, DrivesTheEditorAndTakesItsPicture) {
    EditorWindow window(instance);
    // Ends outside the window, at x = -30, so the release must still reach the editor and keep its
    // sign. Alt counts for the drag alone: the wheel below comes without it.
    window.drag({10, 20}, {-30, 40}, Modifier::Alt);
    window.turnWheel({50, 60}, 1);
    window.waitForTicks();

    using Input = DelayEffect::Input;
    EXPECT_THAT(effect.inputs, ElementsAre(Input{WM_LBUTTONDOWN, 10, 20, true}, Input{WM_LBUTTONUP, -30, 40, true},
                                           Input{WM_MOUSEWHEEL, 50, 60, false}));
    // The plug-in's rectangle is 80 high and 200 wide. A picture has red in the high byte, so the
    // colour reads 0x123456, while a COLORREF holds the same colour as 0x563412.
    EXPECT_TRUE(window.capture() == (Picture{200, 80, std::vector<std::uint32_t>(std::size_t{200} * 80, 0x123456)}));

    // Posted first, because runUntilClosed() does not return until the message has been handled.
    PostMessageW(window.getFrame(), WM_CLOSE, 0, 0);
    window.runUntilClosed();
    EXPECT_TRUE(IsWindow(window.getEditor())) << "the editor must outlive the closing of its frame";
}

// Should the loop not check, the closing of the window would end it without a word.
TEST_F(Host, LeavesTheEditorsLoopWhenAStopIsAsked) {
    EditorWindow window(instance);
    requestStop(130, "stopped by Ctrl-C");
    PostMessageW(window.getFrame(), WM_CLOSE, 0, 0);
    EXPECT_THROW(window.runUntilClosed(), Stopped);
    // The request is not tied to the window or the fixture, so it would carry over into later
    // tests.
    clearStopRequest();
}

TEST_F(Host, ThrowsForWhatIsNotThere) {
    EXPECT_THROW(PluginLibrary("missing.dll"), std::runtime_error);
    // A version of 0 makes DelayEffect::create return null, which the constructor must turn into
    // an exception.
    EXPECT_THROW(Instance(DelayEffect::create, {.vstVersion = 0}), std::runtime_error);
    EXPECT_THROW((void)instance.findProgram("Missing"), std::runtime_error);
}

TEST(HostOptions, TakeFilesInOrderAndRefuseNonsense) {
    using Arguments = std::vector<std::string>;
    // Bare words fill the plug-in, the input and the output in that order, wherever options stand
    // between them. --preset takes the word after it and --editor takes none, so "out.wav" is
    // still a file.
    const auto options = Options::parse(Arguments{"eq.dll", "--preset", "Air", "in.wav", "--editor", "out.wav"});
    EXPECT_EQ(std::tie(options.plugin, options.input, options.output, options.preset, options.editor),
              std::tuple("eq.dll", "in.wav", "out.wav", "Air", true));

    // No arguments, an option without its value, an unknown option, and one file too many.
    for (const auto& nonsense : {Arguments{}, {"eq.dll", "--preset"}, {"eq.dll", "--loud"}, {"a", "b", "c", "d"}})
        EXPECT_THROW((void)Options::parse(nonsense), std::runtime_error);
}

TEST(HostOptions, RefuseToWriteIntoAMissingFolderOrOverOne) {
    const velk::test::Sandbox sandbox;
    const struct {
        std::string output, picture;
        bool isRefused;
    } cases[] = {{sandbox.getPath("out.wav"), sandbox.getPath("editor.png"), false},
                 {"out.wav", "editor.png", false},
                 {sandbox.getPath("missing/out.wav"), "editor.png", true},
                 {"out.wav", sandbox.getPath("missing/editor.png"), true},
                 {sandbox.getFolder(), "editor.png", true},
                 {"out.wav", sandbox.getFolder() + '\\', true}};
    // Parsing succeeds in each case, and only checkFiles() looks at the disk. A bare name counts
    // as lying in the current folder, while a folder is refused as a target with or without a
    // backslash at its end.
    for (const auto& [output, picture, isRefused] : cases) {
        const auto options =
            Options::parse(std::vector<std::string>{"eq.dll", "--output", output, "--picture", picture});
        if (isRefused)
            EXPECT_THROW(options.checkFiles(), std::runtime_error) << output << ' ' << picture;
        else
            EXPECT_NO_THROW(options.checkFiles()) << output << ' ' << picture;
    }
}

}  // namespace
}  // namespace host
