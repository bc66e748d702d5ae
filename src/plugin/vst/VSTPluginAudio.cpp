// The adapter's audio: suspending and resuming, rate and block size, blocks, MIDI events and the host's transport.

#include "plugin/vst/VSTPlugin.h"

#include "core/Logger.h"
#include "core/Mission.h"
#include "core/System.h"
#include "core/threads/Thread.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace velk {
namespace {

constexpr double kDefaultTempo = 120.0;
// A gap between two blocks is a pause once it has lasted both of these.
constexpr double kPauseBlocks = 8.0;
constexpr double kPauseSeconds = 1.0;

// The user is warned once, however many instances there are.
constinit std::atomic<int> lastBlockLength = 0;
constinit std::atomic<bool> hasWarned = false;

/// Costs one comparison unless the user has asked for a verbose log.
void logChange(std::string_view name, int value) {
    Mission::getLogger()->printChange(LogLevel::Verbose, name, value);
}

constexpr Flags<vst::TimeFlag> kTransportQuery{vst::TimeFlag::TransportChanged, vst::TimeFlag::TransportPlaying};

bool isPlayingIn(const vst::VstTimeInfo* time) {
    return time && time->flags.has(vst::TimeFlag::TransportPlaying);
}

void silence(float** outputs, int channels, int frames) {
    for (float* output : std::span(outputs, static_cast<std::size_t>(channels))) {
        if (output) std::fill_n(output, frames, 0.0f);
    }
}

}  // namespace

void VSTPlugin::suspend() {
    resumed_ = false;
    const ProcessGate::Closure closed(gate_);
    plugin_->suspend();
}

void VSTPlugin::resume() {
    System::logFloatMode();  // Blocks are processed from now on.
    setInitialDelay(plugin_->getLatency());
    logLine(LogLevel::Verbose, "resuming with blocksize %d, latency in=%d, out=%d", getBlockSize(), getInputLatency(),
            getOutputLatency());
    AudioEffectX::resume();

    const ProcessGate::Closure closed(gate_);
    plugin_->resume();
    resumed_ = true;
}

void VSTPlugin::changeSampleRate(float rate) {
    const bool isUsable = rate >= 1.0f && rate < static_cast<float>(std::numeric_limits<int>::max());
    if (!isUsable) return;
    const auto wholeRate = static_cast<int>(rate);
    if (wholeRate == getSampleRate()) return;
    logChange("host sample rate", wholeRate);

    const ProcessGate::Closure closed(gate_);
    setSampleRate(wholeRate);
    plugin_->setSampleRate(wholeRate);
}

void VSTPlugin::changeBlockSize(int frames) {
    // Repeating the size must not interrupt the audio.
    if (frames < 1 || announcedBlockSize_.exchange(frames) == frames) return;
    logChange("host blocksize", frames);

    const ProcessGate::Closure closed(gate_);
    try {
        plugin_->setBlockSize(std::min(frames, kMaxBlockSize));
    } catch (...) {
        // Some buffers have grown and others have not, so nothing is processed until a size has been taken.
        setBlockSize(0);
        announcedBlockSize_ = 0;
        throw;
    }
}

void VSTPlugin::processReplacing(float** inputs, float** outputs, int frames) {
    if (!resumed_ || frames <= 0) return;
    const vst::AEffect& record = *getAeffect();
    if ((record.numInputs > 0 && !inputs) || (record.numOutputs > 0 && !outputs)) return;

    const bool playing = hostPlays_;
    const ProcessGate::Pass pass(gate_);
    if (!pass) return silence(outputs, record.numOutputs, frames);

    followTransport(playing);
    restartAfterPause(frames);
    watchBlockLength(frames);
    logBlock(inputs, outputs, frames);

    plugin_->startCPUMeter(CPUSection::Processing);
    processInPieces(*plugin_, inputs, outputs, frames);
    plugin_->stopCPUMeter(CPUSection::Processing);
    lastBlockEnd_ = System::getCoarseTime();
}

// Asked outside the gate, since the host may answer under a lock that it also holds while it reconfigures; and before
// the block takes our floating-point mode, so that a mode that the host leaves behind needs no undoing.
void VSTPlugin::askBeforeBlock() noexcept {
    hostPlays_ = isPlayingIn(getTimeInfoAsIs(kTransportQuery));
}

void VSTPlugin::followTransport(bool playing) {
    if (std::exchange(wasPlaying_, playing) != playing) plugin_->setPlaying(playing);
}

void VSTPlugin::restartAfterPause(int frames) {
    const double blockSeconds = static_cast<double>(std::max(frames, announcedBlockSize_.load())) / getSampleRate();
    const bool hasPaused =
        System::getCoarseTime() - lastBlockEnd_ >= std::max(kPauseBlocks * blockSeconds, kPauseSeconds);
    if (hasPaused && getHostId() != HostId::Live) plugin_->restart();
}

void VSTPlugin::watchBlockLength(int frames) {
    // Most blocks are as long as the last, and then the shared length is only read, which costs far less.
    if (!warningThread_ || lastBlockLength.load(std::memory_order_relaxed) == frames) return;
    const int previous = lastBlockLength.exchange(frames);
    if (previous == 0 || previous == frames || hasWarned.exchange(true)) return;
    isWarningDue_ = true;
    warningThread_->trigger();
}

void VSTPlugin::logBlock(float** inputs, float** outputs, int frames) const {
    if (!Mission::getLogger()->isEnabled(LogLevel::Verbose)) return;
    const IOConfig& layout = getIOConfig();
    const bool hasBoth = layout.getInputChannelCount() > 0 && layout.getOutputChannelCount() > 0;
    logChange("process replacing", hasBoth && inputs[0] == outputs[0]);
    logChange("aux input size", getBlockSize());
    if (frames > getBlockSize()) logChange("length of oversized blocks", frames);
}

void VSTPlugin::processEvents(std::span<const vst::VstEvent* const> events) {
    plugin_->startCPUMeter(CPUSection::MidiEvents);
    for (const vst::VstEvent* event : events) {
        if (!event || event->type != vst::EventType::Midi) continue;
        const auto& midi = *static_cast<const vst::VstMidiEvent*>(event);
        plugin_->processMidiEvent({.status = midi.midiData[0],
                                   .data1 = midi.midiData[1],
                                   .data2 = midi.midiData[2],
                                   .deltaFrames = midi.deltaFrames,
                                   .detune = midi.detune,
                                   .noteLength = midi.noteLength});
    }
    plugin_->finishMidiEvents();
    plugin_->stopCPUMeter(CPUSection::MidiEvents);
}

int VSTPlugin::getInputLatency() {
    return static_cast<int>(callHost(vst::HostOpcode::GetInputLatency));
}

int VSTPlugin::getOutputLatency() {
    return static_cast<int>(callHost(vst::HostOpcode::GetOutputLatency));
}

double VSTPlugin::getTempo() {
    const vst::VstTimeInfo* time = getTimeInfo(vst::TimeFlag::TempoValid);
    return time ? time->tempo : kDefaultTempo;
}

double VSTPlugin::getBarPosition() {
    using enum vst::TimeFlag;
    const vst::VstTimeInfo* time = getTimeInfo({PpqPosValid, TempoValid, BarsValid});
    return time ? time->ppqPos - time->barStartPos : 0.0;
}

bool VSTPlugin::isPlaying() {
    return isPlayingIn(getTimeInfo(kTransportQuery));
}

}  // namespace velk
