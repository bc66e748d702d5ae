/*
 * Runs the adapter as a host would and checks the audio it returns, along with its conduct towards
 * the host: floating-point mode, locks, allocations, exceptions, notifications and layout changes.
 * Most tests open an instance, send ramps or constant blocks through it, and compare the result
 * with what the gain product should give. Where a fault or an event has to be provoked, a derived
 * product supplies its own engine or plug-in. Two fixtures also redirect system calls that this
 * program imports, and put the real ones back when they end.
 */
#include "core/diagnostics/CPUMeter.h"
#include "host/EditorWindow.h"
#include "plugin/vst/AdapterTest.h"
#include "support/AllocationCounter.h"
#include "support/Imports.h"
#include "support/Wait.h"

#include <bit>
#include <future>
#include <gmock/gmock.h>
#include <optional>
#include <thread>
#include <windows.h>
#include <xmmintrin.h>

namespace velk::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using vst::EffectOpcode;
using vst::HostOpcode;

using ProcessingTest = AdapterTest;

TEST_F(ProcessingTest, AnyBuffersMayBeSharedAndAnInputIsNeverWritten) {
    // Which of four buffers serves as left input, right input, left output and right output.
    const std::array<int, 4> wirings[] = {{0, 1, 2, 3}, {0, 1, 0, 1}, {0, 1, 1, 0}, {0, 0, 2, 3}, {0, 0, 0, 1}};
    constexpr int kFrames = 1200;
    for (const auto& wiring : wirings) {
        SCOPED_TRACE(testing::PrintToString(wiring));
        const auto [inLeft, inRight, outLeft, outRight] = wiring;
        open().setParameter(kGain, 0.25f);
        Audio buffers = makeRamps(kFrames);
        buffers.resize(4, std::vector(kFrames, kUntouched));

        // The expectation starts as a copy of all four buffers, so one that serves as no output
        // must come back unchanged. The results are worked out from further copies before the
        // call, because in a shared wiring the call overwrites its own input. In the last wiring
        // buffer 0 is both inputs and the left output at once.
        Audio expected = buffers;
        const Audio result = delayAndScale({buffers[inLeft], buffers[inRight]}, 0.5f, 0.5f);
        expected[outLeft] = result[0];
        expected[outRight] = result[1];

        float* inputs[] = {buffers[inLeft].data(), buffers[inRight].data()};
        float* outputs[] = {buffers[outLeft].data(), buffers[outRight].data()};
        instance->process(inputs, outputs, kFrames);
        EXPECT_EQ(buffers, expected);
    }
}

TEST_F(ProcessingTest, LeavesTheOutputAloneWhenThereIsNothingToDo) {
    EXPECT_THAT(processBlock(open({.resume = false}), makeRamps(64)), Each(Each(kUntouched)));
    instance->resume();

    Audio input = makeRamps(64);
    std::vector output(64, kUntouched);
    // The left input and the right output are missing. The four calls that follow must write
    // nothing: two have no positive length, and two lack a whole array of pointers. The last call
    // is valid, and the absent left input counts as silence, so the one output holds just the
    // delayed right ramp.
    float* inputs[] = {nullptr, input[1].data()};
    float* outputs[] = {output.data(), nullptr};
    instance->process(inputs, outputs, 0);
    instance->process(inputs, outputs, -64);
    instance->process(nullptr, outputs, 64);
    instance->process(inputs, nullptr, 64);
    EXPECT_THAT(output, Each(kUntouched));

    instance->process(inputs, outputs, 64);
    EXPECT_EQ(output, delayAndScale(input, 1.0f, 1.0f)[1]) << "a missing output goes to the first";
}

TEST_F(ProcessingTest, APauseClearsTheTailExceptInOneHostAndAtLargeBlocks) {
    host::Instance paused(createAdapter);
    host::Instance live(createAdapter, {.hostName = "Live 7"});
    // At 100 samples a second a block of 16384 lasts about 164 seconds, so a pause of 1.1 seconds
    // is far shorter than one block.
    host::Instance slow(createAdapter, {.sampleRate = 100.0f, .blockSize = 16384});
    const Audio silence(2, std::vector(64, 0.0f));
    for (auto* each : {&paused, &live, &slow}) processBlock(*each, makeRamps(64));

    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The engine delays its output, so the end of the ramps is still inside it after the first
    // block. Silence in and silence out therefore means that the delayed samples were cleared.
    EXPECT_EQ(processBlock(paused, silence), silence);
    EXPECT_NE(processBlock(live, silence), silence);
    EXPECT_NE(processBlock(slow, silence), silence);
}

/// The system's tick count in milliseconds, as the test sets it and as each block advances it.
std::atomic<ULONGLONG> ticks = 0;
std::atomic<ULONGLONG> ticksPerBlock = 0;

ULONGLONG WINAPI readTicks() {
    return ticks;
}

struct LongBlocksEngine : GainEngine {
    using GainEngine::GainEngine;
    void process(IOPinConfig& inputs, IOPinConfig& outputs, int frames) override {
        GainEngine::process(inputs, outputs, frames);
        // The clock moves on after the engine's work but before the adapter's call returns, so the
        // time counts as part of the block.
        ticks += ticksPerBlock;
    }
};

struct LongBlocksInfo : GainInfo {
    std::unique_ptr<Engine> createEngine(Module* module) const override {
        return std::make_unique<LongBlocksEngine>(module);
    }
};

/// The adapter reads the tick count that this program imports, which the test sets.
class LongBlocksTest : public AdapterTestOf<LongBlocksInfo> {
protected:
    // The redirect is in place before any test opens an instance, and hands back the real function
    // for the destructor to restore.
    LongBlocksTest() { redirectImport(GetModuleHandleW(nullptr), "GetTickCount64", realTicks, readTicks); }
    ~LongBlocksTest() override {
        decltype(&GetTickCount64) replaced = nullptr;
        redirectImport(GetModuleHandleW(nullptr), "GetTickCount64", replaced, realTicks);
    }

    decltype(&GetTickCount64) realTicks = nullptr;
};

TEST_F(LongBlocksTest, APauseIsTheTimeBetweenTwoBlocksHoweverLongTheFirstTook) {
    struct Case {
        int blockMilliseconds;
        int gapMilliseconds;
        bool resets;
    };
    // In the first case the blocks start at 100000 and 101500, but the first also ends at 101500,
    // so the pause is 0 and the tail stays. In the second the starts are 1200 apart and the pause
    // is only 600. Measuring from start to start would wrongly clear both. The last two cases put
    // the limit between 900 and 1500.
    const Case cases[] = {{1500, 0, false}, {600, 600, false}, {0, 1500, true}, {0, 900, false}};
    const Audio silence(2, std::vector(64, 0.0f));
    for (const auto& [block, gap, resets] : cases) {
        SCOPED_TRACE(testing::Message() << "a block of " << block << " ms, then " << gap << " ms without one");
        ticks = 100'000;
        ticksPerBlock = block;
        open();
        processBlock(*instance, makeRamps(64));
        ticks += gap;
        EXPECT_EQ(processBlock(*instance, silence) == silence, resets) << "the tail of the first block is cleared";
    }
}

TEST_F(ProcessingTest, FlushesDenormalsAndGivesTheHostItsSettingsBack) {
    open().setParameter(kGain, 0.25f);
    const Audio smallest(2, std::vector(64, std::numeric_limits<float>::min()));
    const unsigned before = _mm_getcsr();
    // All exceptions are masked and rounding goes up, with no flushing to zero. The gain halves
    // the smallest normal number, so without the adapter's own mode the output would hold
    // denormals instead of zeros.
    const unsigned hostMode = _MM_MASK_MASK | _MM_ROUND_UP;
    _mm_setcsr(hostMode);
    const Audio output = processBlock(*instance, smallest);
    const unsigned after = _mm_getcsr();
    // The usual mode returns before any check runs. The comparison leaves out the exception flags,
    // since these stay set once arithmetic has raised them.
    _mm_setcsr(before);

    EXPECT_EQ(after & ~_MM_EXCEPT_MASK, hostMode);
    EXPECT_THAT(output, Each(Each(0.0f)));
}

TEST_F(ProcessingTest, ABlockAllocatesNothingWaitsForNoLockAndLogsNothing) {
    open();
    CPUMeter meter(10);
    plugin().setCPUMeter(CPUSection::Processing, &meter);
    Audio buffers = makeRamps(5000);
    buffers.resize(4, buffers[0]);
    float* inputs[] = {buffers[0].data(), buffers[1].data()};
    float* outputs[] = {buffers[2].data(), buffers[3].data()};
    const std::string log = installation.readLog();

    // Declared outside the block that holds the locks, because the future of an async call waits
    // for its thread when destroyed. If a call did stall on a lock, the wait below would time out,
    // the locks would be released, and the thread could still finish.
    std::future<int> allocations;
    {
        const ScopedLock pluginLock(plugin().getLock());
        const ScopedLock adapterLock(adapter().getLock());
        const ScopedLock engineLock(plugin().getFirstModule()->getEngine()->getLock());
        const ScopedLock editorLock(plugin().getEditor()->getLock());
        allocations = std::async(std::launch::async, [&] {
            const AllocationCounter counter;
            // The lengths go below and above 512, up to the full 5000 samples of the buffers. Each
            // is processed once into separate outputs and once in place.
            for (const int frames : {512, 1, 600, 5000, 37}) {
                instance->process(inputs, outputs, frames);
                instance->process(inputs, inputs, frames);
            }
            return counter.getCount();
        });
        EXPECT_EQ(allocations.wait_for(kPatience), std::future_status::ready);
    }
    EXPECT_EQ(allocations.get(), 0);
    EXPECT_EQ(installation.readLog(), log);
    plugin().removeCPUMeter(CPUSection::Processing);
}

TEST_F(ProcessingTest, AutomationAndControllersAllocateNothing) {
    open();
    plugin().mapController(7, plugin().getHostParameter(kRightLevel2));
    // One message goes through before counting starts, so the count covers only the repeated ones.
    instance->sendController(7, 0);
    const AllocationCounter counter;
    for (int value = 1; value < 128; ++value) {
        instance->setParameter(kGain, static_cast<float>(value) / 128.0f);
        instance->sendController(7, value, 4 * value);
    }
    EXPECT_EQ(counter.getCount(), 0);
}

TEST_F(ProcessingTest, TheHostMayChangeAnythingDuringProcessing) {
    const std::string bank = open().getChunk(host::Chunk::Bank);
    std::atomic<int> blocks = 0;
    std::atomic<int> wrongBlocks = 0;
    // Declared after the counters it uses, so it is stopped and joined before they go, even when
    // an assertion leaves the test early.
    std::jthread audio([&](const std::stop_token& stop) {
        const Audio ones(2, std::vector(700, 1.0f));
        while (!stop.stop_requested()) {
            instance->setParameter(kPan, static_cast<float>(blocks % 10) / 10.0f);
            for (const auto& channel : processBlock(*instance, ones)) {
                // The input is all ones, so every output sample equals the gain applied to it, or
                // 0 where there is delay or silence. A value outside this set means that a block
                // was worked with a half-changed state.
                const auto isAPresetsGain = [](float x) { return x == 0.0f || x == 0.5f || x == 1.0f || x == 2.0f; };
                if (!std::ranges::all_of(channel, isAPresetsGain)) ++wrongBlocks;
            }
            ++blocks;
        }
    });

    for (int round = 0; round < 60; ++round) {
        // The current count is captured when the lambda is made, so each round waits for at least
        // one more finished block. Otherwise all the changes could be over before the audio thread
        // had done much.
        ASSERT_TRUE(waitFor([&, seen = blocks.load()] { return blocks > seen; }));
        // The remainder is taken before the shift, so the sizes run from 16 to 4096 and then start
        // again. Blocks of 700 frames are thus sometimes longer than the size announced.
        instance->dispatch(EffectOpcode::SetBlockSize, 0, 16 << round % 9);
        instance->dispatch(EffectOpcode::SetSampleRate, 0, 0, nullptr, round % 2 == 0 ? 44100.0f : 96000.0f);
        instance->resume();
        instance->setProgram(round % 3);
        if (round % 6 == 0) {
            EXPECT_TRUE(instance->setChunk(host::Chunk::Bank, bank));
        }
    }
    EXPECT_EQ(wrongBlocks, 0);
}

TEST_F(ProcessingTest, TheHostHearsOfAnEditOnlyOnceThePluginsLockIsFree) {
    std::optional<bool> wasFree;
    open({.intercept = [&](const host::Notification& call) {
        if (call.opcode == HostOpcode::Automate) {
            // The attempt is made on another thread, since the thread that holds a lock may be
            // allowed to take it again. Joining at once makes the answer ready before the host
            // returns.
            std::thread([&] { wasFree = static_cast<bool>(ScopedTryLock(plugin().getLock())); }).join();
        }
        return std::nullopt;
    }});
    plugin().getHostParameter(kCurrentProgram)->setFloat(1.0f, Source::Editor);
    plugin().getHostParameter(kLeftLevel1)->setNormalized(0.5f, Source::Midi);
    plugin().getHostParameter(kRightLevel2)->setNormalized(0.5f, Source::Editor);
    // Of the three edits only the last is reported: neither the program change nor the edit that
    // came from MIDI reaches the host as automation.
    EXPECT_THAT(instance->takeNotifications(),
                ElementsAre(host::Notification{HostOpcode::Automate, kRightLevel2, 0.5f}));
    // The optional is still empty if the host was never called, so this also fails when no
    // notification came.
    EXPECT_EQ(wasFree, true);
}

TEST_F(ProcessingTest, TheHostHearsLastTheValueThatAnEditLeaves) {
    open();
    Parameter& level = *plugin().getHostParameter(kRightLevel2);
    {
        // A listener that cannot have an edit takes it back once the lock is free; this one asked before the edit.
        const ScopedLock lock(plugin().getLock());
        // The deferred step runs when the lock is released, after the level was set to 0.5. If the
        // host were last told the value noted at the time of the edit, it would be left with 0.5
        // while the parameter holds 0.25.
        plugin().getLock().defer([&] { level.setNormalized(0.25f, Source::Editor); });
        level.setNormalized(0.5f, Source::Editor);
    }
    const auto heard = instance->takeNotifications();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), (host::Notification{HostOpcode::Automate, kRightLevel2, 0.25f}));
}

TEST_F(ProcessingTest, AnotherLayoutNeedsTheHostsConsentAndAClosedEditor) {
    std::map<HostOpcode, std::intptr_t> answers;
    open({.intercept = [&](const host::Notification& call) {
        // The map is read at each call, so the test can change the host's mind between attempts.
        // An opcode without an entry is left to the test host's usual answer.
        return answers.contains(call.opcode) ? std::optional(answers[call.opcode]) : std::nullopt;
    }});
    const IOConfig wide = makeLayout(PinKind::Surround51, PinKind::Stereo);
    const auto staysStereo = [&] { return !adapter().setIOConfig(wide) && instance->getEffect().numInputs == 2; };

    answers = {{HostOpcode::CanDo, -1}};
    EXPECT_TRUE(staysStereo());
    answers = {{HostOpcode::IOChanged, 0}};
    EXPECT_TRUE(staysStereo());
    answers.clear();
    {
        const host::EditorWindow window(*instance);
        EXPECT_TRUE(staysStereo());
    }
    // The exact match also shows that the host's two refusals before this brought up no box.
    EXPECT_THAT(dialogs.getTexts(), ElementsAre("The new I/O configuration will take effect on next load. "));

    EXPECT_TRUE(adapter().setIOConfig(wide));
    EXPECT_EQ(instance->getEffect().numInputs, 6);
    EXPECT_EQ(adapter().getIOConfig().getInputs().getChannel(5)->getSize(), 512);
}

struct FailingEngine : Engine {
    using Engine::Engine;
    void process(IOPinConfig&, IOPinConfig&, int) override { throw std::logic_error("no audio today"); }
    // Throws a plain int, which a handler for std::exception alone would let through to the host.
    void setSampleRate(int rate) override { throw rate; }
};

struct FailingInfo : GainInfo {
    std::unique_ptr<Engine> createEngine(Module* module) const override {
        return std::make_unique<FailingEngine>(module);
    }
};

using FailingProductTest = AdapterTestOf<FailingInfo>;

TEST_F(FailingProductTest, NoExceptionReachesTheHost) {
    processBlock(open({.sampleRate = 48000.0f}), makeRamps(64));
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("a host request failed"));
    EXPECT_THAT(installation.readLog(), testing::HasSubstr("no audio today"));
}

/// Its buffers cannot grow beyond 2048 frames.
struct StarvedEngine : GainEngine {
    using GainEngine::GainEngine;
    void setBlockSize(int frames) override {
        // The check comes before the base call, so a refused size leaves the gain engine's buffers
        // as they were.
        if (frames > 2048) throw std::bad_alloc();
        GainEngine::setBlockSize(frames);
    }
};

struct StarvedInfo : GainInfo {
    std::unique_ptr<Engine> createEngine(Module* module) const override {
        return std::make_unique<StarvedEngine>(module);
    }
};

using StarvedProductTest = AdapterTestOf<StarvedInfo>;

TEST_F(StarvedProductTest, AfterAFailedBlockSizeTheHostHearsSilenceUntilASizeIsTaken) {
    open();
    // This size is over the engine's limit of 2048. The 64 frames that follow would fit the old
    // buffers, but must still come out silent until a size is accepted.
    instance->dispatch(EffectOpcode::SetBlockSize, 0, 4096);
    const Audio silence(2, std::vector(64, 0.0f));
    EXPECT_EQ(processBlock(*instance, makeRamps(64)), silence);
    Audio inPlace = makeRamps(64);
    float* buffers[] = {inPlace[0].data(), inPlace[1].data()};
    // With the same buffers for input and output, merely skipping the work would leave the ramps
    // there for the host to play. The output has to be written with zeros.
    instance->process(buffers, buffers, 64);
    EXPECT_EQ(inPlace, silence) << "not the dry input";

    instance->dispatch(EffectOpcode::SetBlockSize, 0, 256);
    EXPECT_NE(processBlock(*instance, makeRamps(64)), silence);
}

/// Notes each change of the host's transport.
struct TransportPlugin : GainPlugin {
    using GainPlugin::GainPlugin;
    void setPlaying(bool playing) override { changes.push_back(playing); }
    std::vector<bool> changes;
};

struct TransportInfo : GainInfo {
    std::unique_ptr<Plugin> createPlugin(HostInterface* host, void* moduleHandle) const override {
        return std::make_unique<TransportPlugin>(host, moduleHandle);
    }
};

using TransportTest = AdapterTestOf<TransportInfo>;

// Each block asks for the transport before it takes the plug-in's floating-point mode. A host that sets another mode
// of its own while it answers still hears the block worked in ours, and keeps the mode it set.
TEST_F(TransportTest, EachBlockFollowsTheTransportWhateverModeTheHostSetsWhileItAnswers) {
    constexpr unsigned kAnsweringMode = _MM_MASK_MASK | _MM_ROUND_UP;  // Neither flushes nor rounds as ours does.
    vst::VstTimeInfo time{};
    int questions = 0;
    open({.intercept = [&](const host::Notification& call) -> std::optional<std::intptr_t> {
        if (call.opcode != HostOpcode::GetTime) return std::nullopt;
        ++questions;
        // Sets the mode in the middle of the adapter's call, so a mode saved before the question
        // would be out of date by the time it is restored.
        _mm_setcsr(kAnsweringMode);
        return std::bit_cast<std::intptr_t>(&time);
    }}).setParameter(kGain, 0.25f);
    // Opening the instance may already have asked for the time, so only questions after this point
    // count. Four blocks must add exactly four.
    const int questionsBefore = questions;

    const unsigned usual = _mm_getcsr();
    const Audio smallest(2, std::vector(64, std::numeric_limits<float>::min()));
    std::vector<Audio> outputs;
    for (const bool playing : {false, true, true, false}) {
        time.flags = playing ? Flags{vst::TimeFlag::TransportPlaying} : Flags<vst::TimeFlag>{};
        outputs.push_back(processBlock(*instance, smallest));
    }
    const unsigned left = _mm_getcsr();
    _mm_setcsr(usual);

    EXPECT_EQ(questions - questionsBefore, 4);
    // The blocks run stopped, playing, playing, stopped. The first matches the initial state and
    // the third repeats the second, which leaves two changes.
    EXPECT_THAT(static_cast<TransportPlugin&>(plugin()).changes, ElementsAre(true, false));
    EXPECT_THAT(outputs, Each(Each(Each(0.0f)))) << "half the smallest normal number, flushed";
    EXPECT_EQ(left & ~_MM_EXCEPT_MASK, kAnsweringMode);
}

struct FixedBlocksInfo : GainInfo {
    // Every other feature is answered with false, whatever the gain product says.
    bool hasFeature(Feature feature) const override { return feature == Feature::FixedBlockSize; }
};

/// The semaphore that wakes the warning worker, and how often the worker has begun to wait on it.
std::atomic<HANDLE> workerWake = nullptr;
std::atomic<int> workerWaits = 0;
std::atomic<DWORD> openingThread = 0;
decltype(&CreateSemaphoreW) realCreateSemaphore = nullptr;
decltype(&WaitForSingleObject) realWait = nullptr;

HANDLE WINAPI createSemaphore(SECURITY_ATTRIBUTES* security, LONG initial, LONG most, const wchar_t* name) {
    HANDLE semaphore = realCreateSemaphore(security, initial, most, name);
    // Semaphores made by other threads, or outside the opening, pass through unrecorded. The count
    // is reset before the handle is published, so waits on an earlier semaphore cannot be counted
    // for the new one.
    if (GetCurrentThreadId() == openingThread) {
        workerWaits = 0;
        workerWake = semaphore;
    }
    return semaphore;
}

DWORD WINAPI waitForObject(HANDLE object, DWORD milliseconds) {
    // Counted before the real wait begins, because the worker may then sleep for a long time.
    // Waits with a time limit are not counted.
    if (object == workerWake && milliseconds == INFINITE) ++workerWaits;
    return realWait(object, milliseconds);
}

/// The worker waits for its semaphore before each round, so its second wait shows that its first round is over.
/// Opening an instance makes that semaphore, and no other, through this program's imports, where the test stands.
class FixedBlocksTest : public AdapterTestOf<FixedBlocksInfo> {
protected:
    FixedBlocksTest() {
        redirectImport(GetModuleHandleW(nullptr), "CreateSemaphoreW", realCreateSemaphore, createSemaphore);
        redirectImport(GetModuleHandleW(nullptr), "WaitForSingleObject", realWait, waitForObject);
    }
    ~FixedBlocksTest() override {
        // The instance must go while the redirects still stand. The base class would destroy it
        // only after this body, when the recorded handle is already cleared.
        instance.reset();
        decltype(&CreateSemaphoreW) replacedCreate = nullptr;
        decltype(&WaitForSingleObject) replacedWait = nullptr;
        redirectImport(GetModuleHandleW(nullptr), "CreateSemaphoreW", replacedCreate, realCreateSemaphore);
        redirectImport(GetModuleHandleW(nullptr), "WaitForSingleObject", replacedWait, realWait);
        workerWake = nullptr;
    }

    void openWatched() {
        // The old instance is closed before the thread is recorded, so that only what the new one
        // creates is watched.
        instance.reset();
        openingThread = GetCurrentThreadId();
        open();
        openingThread = 0;
    }

    static bool hasWorkerHadARound() { return workerWaits >= 2; }
};

TEST_F(FixedBlocksTest, WarnsOfVariableBlocksOnceForAllInstances) {
    // The second round opens a fresh instance and sends it the same varying lengths. By then one
    // box has been shown, and the final check allows no second.
    for (int round = 0; round < 2; ++round) {
        const std::size_t before = dialogs.getTexts().size();
        openWatched();
        // The worker's first round comes at once, and has nothing to tell yet.
        ASSERT_TRUE(waitFor([&] { return hasWorkerHadARound() || dialogs.getTexts().size() > before; }));
        EXPECT_EQ(dialogs.getTexts().size(), before) << "a box before any block";
        for (const int frames : {64, 64, 32, 48}) processBlock(*instance, makeRamps(frames));
        ASSERT_TRUE(waitFor([&] { return !dialogs.getTexts().empty(); }));
    }
    instance.reset();
    EXPECT_THAT(dialogs.getTexts(), ElementsAre(testing::StartsWith("Your host passes variable size buffers")));
}

}  // namespace
}  // namespace velk::test
