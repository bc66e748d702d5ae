/*
 * Runs sound through a plug-in block by block, either from memory or as a stream. The in-memory
 * functions share processCopy(), and render() adds the handling of latency around it.
 * renderStream() reaches the same alignment without holding the whole sound: it queues the input
 * until the output that belongs to it appears, then hands both on together.
 */
#include "host/Render.h"

#include <algorithm>

namespace host {
namespace {

// Pointers beyond the last channel repeat it: with mono audio and two inputs, both point at
// channel 0. The pointers hold until the channels are resized.
void pointAt(std::vector<float*>& pointers, Audio& audio, std::size_t frame) {
    for (std::size_t i = 0; i < pointers.size(); ++i)
        pointers[i] = audio.channels.at(std::min(i, audio.channels.size() - 1)).data() + frame;
}

/// Takes a copy, because the binary interface lets a plug-in write to its inputs.
Audio processCopy(Instance& instance, Audio input, const std::vector<int>& blockSizes,
                  const std::function<void()>& beforeBlock) {
    const auto frames = input.getFrameCount();
    std::vector<float*> inputs(instance.getEffect().numInputs);
    std::vector<float*> outputs(instance.getEffect().numOutputs);
    Audio output{input.sampleRate, {outputs.size(), std::vector<float>(frames)}};

    for (std::size_t done = 0, block = 0; done < frames; ++block) {
        if (beforeBlock) beforeBlock();
        // The sizes must be above 0, or done would not advance. With sizes 64 and 100, 300 frames
        // go in as 64, 100, 64 and 72.
        const int wanted = blockSizes.empty() ? instance.getBlockSize() : blockSizes[block % blockSizes.size()];
        const auto size = std::min<std::size_t>(wanted, frames - done);
        pointAt(inputs, input, done);
        pointAt(outputs, output, done);
        instance.process(inputs.data(), outputs.data(), static_cast<int>(size));
        done += size;
    }
    return output;
}

}  // namespace

Audio process(Instance& instance, const Audio& input, const std::vector<int>& blockSizes) {
    return processCopy(instance, input, blockSizes, {});
}

Audio render(Instance& instance, const Audio& input, const std::vector<int>& blockSizes,
             const std::function<void()>& beforeBlock) {
    const int latency = instance.getLatency();
    auto padded = input;
    // The silence added at the end pushes out the frames that the plug-in still holds. With a
    // latency of 64, 1000 frames become 1064, and dropping the first 64 of the output leaves 1000
    // again.
    for (auto& channel : padded.channels) channel.resize(channel.size() + latency);

    auto output = processCopy(instance, std::move(padded), blockSizes, beforeBlock);
    for (auto& channel : output.channels) channel.erase(channel.begin(), channel.begin() + latency);
    return output;
}

void renderStream(Instance& instance, Sound& input, const RenderedBlock& take,
                  const std::function<void()>& beforeBlock) {
    const auto blockSize = static_cast<std::size_t>(instance.getBlockSize());
    const auto latency = static_cast<std::size_t>(std::max(instance.getLatency(), 0));
    const auto soundChannels = input.getChannelCount();
    // Enough for the plug-in's inputs and for the sound, so a stereo sound through a mono plug-in
    // still keeps both channels for take, though only the first is processed.
    const auto channels = std::max<std::size_t>(soundChannels, instance.getEffect().numInputs);
    std::vector<float*> inputs(instance.getEffect().numInputs);
    std::vector<float*> outputs(instance.getEffect().numOutputs);
    Audio block{input.getSampleRate(), {channels, std::vector<float>(blockSize)}};
    Audio paired = block;
    Audio output{input.getSampleRate(), {outputs.size(), std::vector<float>(blockSize)}};
    // The input that the plug-in's output has not reached yet.
    std::vector<std::vector<float>> waiting(channels);
    // Between blocks at most the latency's worth of frames waits here, and a block is added before
    // any are taken out, so this room is enough.
    for (auto& channel : waiting) channel.reserve(latency + blockSize);

    const auto frames = input.getFrameCount();
    const auto total = frames + latency;
    // With 1000 frames, a latency of 700 and blocks of 512, total is 1700. The first block is all
    // delay and gives nothing; the second skips 188 frames and gives 324; the next two give 512
    // and 164, which makes 1000.
    for (std::uint64_t done = 0;;) {
        if (beforeBlock) beforeBlock();
        if (done == total) break;
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, total - done));
        const auto wanted = done < frames ? static_cast<std::size_t>(std::min<std::uint64_t>(size, frames - done)) : 0;
        const auto read = wanted == 0 ? 0 : input.read(block, 0, wanted);
        // The order matters: the sound's last channel has its silence filled in before the
        // channels after it copy it. They are copied anew for each block, as process() may have
        // changed them.
        for (std::size_t channel = 0; channel < channels; ++channel) {
            auto& samples = block.channels[channel];
            if (channel < soundChannels)
                std::fill(samples.begin() + static_cast<std::ptrdiff_t>(read), samples.end(), 0.0f);
            else
                samples = block.channels[soundChannels - 1];
            // A copy, because the binary interface lets a plug-in write to its inputs.
            waiting[channel].insert(waiting[channel].end(), samples.begin(),
                                    samples.begin() + static_cast<std::ptrdiff_t>(size));
        }
        pointAt(inputs, block, 0);
        pointAt(outputs, output, 0);
        instance.process(inputs.data(), outputs.data(), static_cast<int>(size));

        // The first frames of output that the latency delays belong to no input.
        const auto skipped =
            done < latency ? static_cast<std::size_t>(std::min<std::uint64_t>(size, latency - done)) : 0;
        const auto count = size - skipped;
        // Only after skipped is worked out, which needs the position where this block began.
        done += size;
        if (count == 0) continue;
        for (std::size_t channel = 0; channel < channels; ++channel) {
            auto& line = waiting[channel];
            const auto end = line.begin() + static_cast<std::ptrdiff_t>(count);
            // Put at the same offset as the output it belongs to, so that one offset serves take
            // for both.
            std::copy(line.begin(), end, paired.channels[channel].begin() + static_cast<std::ptrdiff_t>(skipped));
            line.erase(line.begin(), end);
        }
        take(paired, output, skipped, count);
    }
}

}  // namespace host
