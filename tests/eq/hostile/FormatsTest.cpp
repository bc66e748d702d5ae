// Hosts with odd rates, blocks and buffers, and with odd settings of the processor and the C library.

#include "eq/hostile/Hostile.h"
#include "host/Render.h"
#include "support/FloatState.h"
#include "support/Signals.h"

#include <bit>
#include <clocale>
#include <windows.h>
#include <xmmintrin.h>

namespace ZVK::test {
namespace {

using host::Audio;

constexpr float kRates[] = {8000, 11025, 22050, 44100, 48000, 88200, 96000, 176400, 192000, 384000};
constexpr int kBlocks[] = {1, 2, 3, 31, 32, 441, 1023, 4097, 16384, 16385, 100'000};

using Formats = HostileTest;

/// Without the automatic gain, which follows a clock, the sound is a matter of the input alone.
void setUpRepeatably(Equalizer& equalizer) {
    // This comes first, because the next line has to turn the automatic gain off again.
    equalizer.switchEverythingOn();
    equalizer.setSwitch("AutoGn 1", false);
    equalizer.setChoice("Channels", 2, 3);
}

const host::Setup kSteadyHost{.hostName = "Live"};

TEST_F(Formats, RatesAndBlocksChangeWithoutSuspendingAndEvenDuringABlock) {
    Equalizer equalizer(*library);
    equalizer.switchEverythingOn();
    host::EditorWindow window(equalizer);
    // Under emulation only the first eight sizes are drawn, so 4097 is the longest. The length is
    // drawn independently of the block size announced below, and may exceed it.
    const auto pickBlock = [](std::mt19937& numbers) { return kBlocks[numbers() % scaled(std::size(kBlocks), 8)]; };
    const Pest audio([&](std::mt19937& numbers) { processNoise(equalizer, pickBlock(numbers), numbers); });

    for (int round = 0; round < scaled(60, 10); ++round) {
        // With 10 rates and 11 block sizes the pairs would repeat only after 110 rounds, so all 60
        // differ.
        equalizer.dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, kRates[round % std::size(kRates)]);
        equalizer.dispatch(EffectOpcode::SetBlockSize, 0, kBlocks[round % std::size(kBlocks)]);
        // One step may have been under way during the change. The second surely began after it, so
        // a whole block runs with the new settings.
        audio.waitForSteps(2);
        window.waitForTicks(1);
    }
}

TEST_F(Formats, AfterAnyRateItSoundsLikeAnInstanceThatNeverKnewAnother) {
    const Audio noise = host::makePinkNoise(2 * kLatency);
    Equalizer changing(*library, kSteadyHost);
    changing.setSevenBands();
    for (const float rate : {8000.0f, 384000.0f, 44100.0f}) {
        for (const float nonsense : {0.0f, -1.0f, NAN, INFINITY, 1.0f, 20.0f, 2e9f}) {
            changing.dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, nonsense);
            // Sound is processed at each nonsensical rate too, so that whatever state it leaves in
            // the filters is there when the proper rate arrives.
            processNoise(changing, kLatency / 2, random);
        }
        changing.configure(rate, 512);
        Equalizer fresh(*library, {.sampleRate = rate, .hostName = kSteadyHost.hostName});
        fresh.setSevenBands();
        // Both get the same noise, but only `changing` has a past. The small tolerance allows for
        // rounding, not for leftovers of an earlier rate.
        const Audio heard = host::process(changing, noise), expected = host::process(fresh, noise);
        EXPECT_LT(findLargestDifference(heard.channels[0], expected.channels[0]), 1e-4f) << rate;
    }
}

TEST_F(Formats, UnalignedSharedAndCrossedBuffersOfVaryingLengthSoundTheSame) {
    const Signal mono = makeNoise(scaled(8, 2) * kLatency);
    Equalizer plain(*library, kSteadyHost);
    setUpRepeatably(plain);
    // The reference is processed from separate, ordinary buffers, and every piece below is
    // compared with its stretch of this one result.
    const Audio expected = host::process(plain, {.channels = {mono, mono}});

    // Which of four buffers serves as left input, right input, left output and right output.
    const std::array<int, 4> wirings[] = {{0, 1, 2, 3}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 0, 2, 3}, {0, 0, 1, 0}};
    // Pieces of up to 900 frames follow, so many exceed the 333 announced here.
    Equalizer abused(*library, {.blockSize = 333, .hostName = kSteadyHost.hostName});
    setUpRepeatably(abused);
    for (std::size_t done = 0, frames = 0; done < mono.size(); done += frames) {
        // About half the pieces have 1 to 8 frames, the others 1 to 900, and the last is cut to
        // what remains. At least one frame is always taken, so the loop ends.
        frames = std::min<std::size_t>(1 + random() % (random() % 2 == 0 ? 8 : 900), mono.size() - done);
        // Each buffer ends where its allocation does, and starts at any of the four places in a vector register.
        std::array<Signal, 4> memory;
        std::array<float*, 4> buffers{};
        for (std::size_t i = 0; i < memory.size(); ++i) {
            // With 5 frames and 3 spare floats the allocation has 8, and the buffer is the last 5,
            // starting 12 bytes in. The NAN in front would spoil the sound if it were read, and an
            // output left unwritten stays NAN, which equals nothing.
            memory[i].assign(frames + random() % 4, NAN);
            buffers[i] = std::span(memory[i]).last(frames).data();
        }
        const auto& wiring = wirings[random() % std::size(wirings)];
        float* inputs[] = {buffers[wiring[0]], buffers[wiring[1]]};
        float* outputs[] = {buffers[wiring[2]], buffers[wiring[3]]};
        // Both inputs get the same samples, because some wirings make them one buffer. In {0, 0,
        // 1, 0} the right output then overwrites the input of both channels.
        for (float* input : inputs) std::copy_n(&mono[done], frames, input);

        abused.process(inputs, outputs, static_cast<int>(frames));
        // The comparison is exact, which is why both instances are set up without the automatic
        // gain.
        for (const int channel : {0, 1})
            ASSERT_TRUE(std::equal(outputs[channel], outputs[channel] + frames, &expected.channels[channel][done]));
    }
}

TEST_F(Formats, SubnormalsAndDyingTailsNeverComeOut) {
    Equalizer equalizer(*library);
    equalizer.switchEverythingOn();
    equalizer.setDecibels("Out Gain", -12);
    Signal fading = makeNoise(3 * kLatency);
    // The factor is 2^-100 at the start and falls by half every 150 samples. At sample 3900 it is
    // 2^-126, the smallest normal float, and from there it is subnormal until it becomes zero.
    for (std::size_t i = 0; i < fading.size(); ++i) fading[i] *= std::exp2(-100.0f - static_cast<float>(i) / 150.0f);
    for (const bool bypass : {false, true}) {
        equalizer.setSwitch("Bypass", bypass);
        for (const Signal& channel : host::render(equalizer, {.channels = {fading}}).channels)
            EXPECT_TRUE(isSound(channel));
    }
}

using velk::test::FloatState;

/// Every exception traps, even that of an inexact result; results are cut off, on the x87 unit to single precision.
constexpr FloatState kTrapping{_MM_ROUND_TOWARD_ZERO, 0x0C40};

[[gnu::noinline]] void runTrapping(const std::function<void()>& calls) {
    // Saved so that only `calls` runs with the traps on. The state is read again before it is
    // restored, and compared only afterwards, since the test framework's own code should not run
    // under traps.
    const FloatState usual = FloatState::read();
    kTrapping.write();
    calls();
    const FloatState left = FloatState::read();
    usual.write();
    EXPECT_EQ(left, kTrapping);
}

TEST_F(Formats, AHostThatTrapsEveryFloatingPointExceptionHearsTheSameAndKeepsItsSettings) {
    // `run` wraps the calls into the plug-in, while the noise and the host's window are made
    // outside it, in the usual state. Both sessions thus get the same input.
    const auto runSession = [&](const std::function<void(const std::function<void()>&)>& run) {
        // An optional lets construction and destruction each happen inside a `run`.
        std::optional<Equalizer> equalizer;
        run([&] { equalizer.emplace(*library, kSteadyHost); });
        run([&] { equalizer->configure(48000.0f, 256); });
        run([&] { equalizer->setProgram(5); });
        for (int index = equalizer->findParameter("Channels"); index < equalizer->getParameterCount(); ++index) {
            // The automatic gain follows a clock and would make the two sessions differ by itself.
            const float value = equalizer->getParameterName(index).starts_with("AutoGn") ? 0.0f : 0.7f;
            run([&] { equalizer->setParameter(index, value); });
            run([&] { EXPECT_FALSE(equalizer->getParameterDisplay(index).empty()); });
        }
        run([&] { equalizer->sendController(1, 100); });
        run([&] { equalizer->setChunk(host::Chunk::Bank, equalizer->getChunk(host::Chunk::Bank)); });
        {
            host::EditorWindow window(*equalizer);
            run([&] { window.turnWheel(findKnob(), 1); });
            // Sent rather than awaited, so that the timer's work is done on this thread before
            // `run` restores the usual state.
            run([&] { SendMessageW(window.getEditor(), WM_TIMER, 0, 0); });
        }
        Audio audio = host::makePinkNoise(2 * kLatency);
        float* channels[] = {audio.channels[0].data(), audio.channels[1].data()};
        run([&] { equalizer->process(channels, channels, 2 * kLatency); });
        run([&] { equalizer.reset(); });
        return audio;
    };
    const Audio trapping = runSession(runTrapping);
    // The trapping state also rounds toward zero, so equal sound means that the host's rounding
    // does not reach the result.
    EXPECT_TRUE(trapping == runSession([](const auto& calls) { calls(); }));
}

TEST_F(Formats, TheHostsLocaleNeitherMattersNorChanges) {
    const auto runSession = [&] {
        Equalizer equalizer(*library);
        equalizer.setSevenBands();
        processNoise(equalizer, kLatency, random);
        EXPECT_TRUE(equalizer.setChunk(host::Chunk::Bank, equalizer.getChunk(host::Chunk::Bank)));
        // The display text and the saved bank are both returned, as a decimal comma could slip
        // into either.
        return equalizer.getParameterDisplay(equalizer.findParameter("Q 1.4")) + equalizer.getChunk(host::Chunk::Bank);
    };
    ASSERT_NE(std::setlocale(LC_ALL, "German"), nullptr);
    // Copied into a string, because a later setlocale may overwrite the text that the pointer
    // refers to.
    const std::string german = std::setlocale(LC_ALL, nullptr);
    const std::string withCommas = runSession();
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), german);

    // This also leaves the "C" locale in place for the tests that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_TRUE(withCommas == runSession());
}

#ifdef __i386__

/// Calls a C function of up to six words with the stack `shift` bytes below a multiple of 16.
template <class Function, class... Arguments> void callShifted(int shift, Function* function, Arguments... arguments) {
    // bit_cast compiles only for arguments of exactly four bytes. Words not given are zero and are
    // pushed all the same, which is harmless since the caller clears the stack.
    const std::uint32_t words[6] = {std::bit_cast<std::uint32_t>(arguments)...};
    const std::uint32_t* list = words;
    // The old stack pointer waits in esi, which a C function preserves. Six pushed words take 24
    // bytes, and the 8 subtracted before them make 32, a multiple of 16, so at the call the stack
    // is off by exactly `shift`.
    asm volatile("mov %%esp, %%esi; and $-16, %%esp; sub %%ecx, %%esp; sub $8, %%esp;"
                 "push 20(%%edx); push 16(%%edx); push 12(%%edx); push 8(%%edx); push 4(%%edx); push (%%edx);"
                 "call *%%eax; mov %%esi, %%esp"
                 : "+a"(function), "+c"(shift), "+d"(list)
                 :
                 : "esi", "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7");
}

TEST_F(Formats, TheStackNeedOnlyBeAlignedToFourBytes) {
    Equalizer equalizer(*library);
    equalizer.switchEverythingOn();
    velk::vst::AEffect* effect = &equalizer.getEffect();
    const int gain = equalizer.findParameter("Gain 1.4");
    for (const int shift : {0, 4, 8, 12}) {
        Signal signal = makeNoise(kLatency);
        float* channels[] = {signal.data(), signal.data()};
        // A shift of 4 gives a gain of 0.25 and a rate of 48004, so each round passes new values.
        // Sixteenths are exact in a float, so the gain can be compared without tolerance.
        const float value = static_cast<float>(shift) / 16;
        callShifted(shift, effect->dispatcher, effect, EffectOpcode::SetSampleRate, 0, 0, 0, 48000.0f + 16 * value);
        callShifted(shift, effect->setParameter, effect, gain, value);
        callShifted(shift, effect->processReplacing, effect, &channels[0], &channels[0], kLatency);
        EXPECT_EQ(equalizer.getParameter(gain), value);
        EXPECT_TRUE(isSound(signal));
    }
}

#endif

}  // namespace
}  // namespace ZVK::test
