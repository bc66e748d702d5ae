/*
 * Carries audio between the host's buffers and the layout's channels, and keeps the block size,
 * the sample rate and the host's identity. For each piece, processInPieces() copies the input,
 * silences the output channels, runs the plug-in and copies the result back. The identity is
 * worked out once, so host names must be added before the first getHostId().
 */
#include "plugin/HostInterface.h"

#include "core/Log.h"
#include "core/bus/SystemMessage.h"
#include "core/simd/Loops.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <string_view>

namespace velk {
namespace {

bool matches(std::string_view product, std::string_view pattern) {
    while (!pattern.empty()) {
        const std::string_view alternative = pattern.substr(0, pattern.find('|'));
        // An empty alternative, as in "a||b", is skipped because find() would match it in any
        // product.
        if (!alternative.empty() && product.find(alternative) != std::string_view::npos) return true;
        // Drops the alternative and its separator. The last one has no separator, so min() keeps
        // the removal within the text: "ab|cd" loses 3 characters, then 2.
        pattern.remove_prefix(std::min(alternative.size() + 1, pattern.size()));
    }
    return false;
}

void readInputs(const IOPinConfig& pins, const float* const* buffers, int offset, int frames) {
    pins.forEachChannel([=](int i, IOChannel<float>& channel) {
        // Set for each piece, since the last may be shorter than the block size.
        channel.setSize(frames);
        if (!buffers[i]) {
            channel.clear();
        } else {
            simd::copy({buffers[i] + offset, static_cast<std::size_t>(frames)}, channel.getData());
            channel.setValidCount(frames);
        }
    });
}

void prepareOutputs(const IOPinConfig& pins, int frames) {
    pins.forEachChannel([=](int /*i*/, IOChannel<float>& channel) {
        channel.setSize(frames);
        channel.clear();
        channel.setValidCount(0);
    });
}

void writeOutputs(const IOPinConfig& pins, float* const* buffers, int offset, int frames) {
    pins.forEachChannel([=](int i, const IOChannel<float>& channel) {
        float* buffer = buffers[i] ? buffers[i] : buffers[0];
        // If the first buffer is null as well, the channel is dropped.
        if (buffer) simd::copy({channel.getData(), static_cast<std::size_t>(frames)}, buffer + offset);
    });
}

void silenceOutputs(const IOPinConfig& pins, float* const* buffers, int frames) {
    pins.forEachChannel([=](int i, const IOChannel<float>& /*channel*/) {
        // The same fallback as in writeOutputs(), so silence reaches the buffers that sound would.
        float* buffer = buffers[i] ? buffers[i] : buffers[0];
        if (buffer) std::fill_n(buffer, frames, 0.0f);
    });
}

}  // namespace

bool HostInterface::setIOConfig(const IOConfig& config) {
    config_ = config;
    // The new layout comes with channels of its own, which must hold as many frames as
    // processInPieces() will put in them.
    config_.setBlockSize(blockSize_);
    return true;
}

void HostInterface::setBlockSize(int frames) {
    config_.setBlockSize(frames);
    blockSize_ = frames;
}

void HostInterface::setSampleRate(int rate) {
    if (rate < 1) return;
    logLine(LogLevel::Verbose, "host interface samplerate changed to %d", rate);
    sampleRate_ = rate;
    // Sent after the rate is stored, so a listener that calls getSampleRate() sees the new one.
    broadcast(SystemMessage(this, SystemCode::SampleRateChanged, rate));
}

void HostInterface::processInPieces(Plugin& plugin, const float* const* inputs, float* const* outputs, int frames) {
    // Read once, so that the whole call works with one size.
    const int blockSize = blockSize_;
    // Without a size that all buffers have taken, the host hears silence: not what it left there, nor its input.
    if (blockSize <= 0) return silenceOutputs(config_.getOutputs(), outputs, frames);
    for (int offset = 0; offset < frames;) {
        // 1000 frames at a block size of 512 make pieces of 512 and 488, at offsets 0 and 512.
        const int piece = std::min(frames - offset, blockSize);
        // All inputs of a piece are copied before any output is written. This is what lets the
        // host pass the same buffer for both.
        readInputs(config_.getInputs(), inputs, offset, piece);
        prepareOutputs(config_.getOutputs(), piece);
        plugin.process(config_.getInputs(), config_.getOutputs(), piece);
        writeOutputs(config_.getOutputs(), outputs, offset, piece);
        offset += piece;
    }
}

void HostInterface::addHostName(HostId id, std::string name, std::string pattern) {
    // Must precede the next line, which moves the name away.
    if (pattern.empty()) pattern = name;
    knownHosts_.try_emplace(id, KnownHost{std::move(name), std::move(pattern)});
}

HostId HostInterface::getHostId() {
    if (hostId_ != HostId::NotAsked) return hostId_;
    const std::string product = getHostProductString();
    HostId found = HostId::Unknown;
    for (const auto& [id, host] : knownHosts_) {
        // No early exit: the map runs in ascending order, so a later match replaces an earlier
        // one, 14 replacing 2.
        if (matches(product, host.pattern)) found = id;
    }
    // Unknown is kept too, so an unrecognised host is not asked again here.
    hostId_ = found;
    return found;
}

std::string HostInterface::getHostName() {
    const auto host = knownHosts_.find(getHostId());
    return host != knownHosts_.end() ? host->second.name : "your host (" + getHostProductString() + ")";
}

}  // namespace velk
