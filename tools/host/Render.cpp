#include "host/Render.h"

#include <algorithm>

namespace host {
namespace {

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
    for (auto& channel : padded.channels) channel.resize(channel.size() + latency);

    auto output = processCopy(instance, std::move(padded), blockSizes, beforeBlock);
    for (auto& channel : output.channels) channel.erase(channel.begin(), channel.begin() + latency);
    return output;
}

}  // namespace host
