/*
 * Multiplies two channels by a gain and two levels each and puts them out 16 frames late. The
 * parameters are looked up once in initialize and read anew for each block, so process needs both
 * initialize and setBlockSize to have run. Between blocks the delay lives in each channel's tail,
 * which restart clears.
 */
#pragma once

#include "params/Settings.h"
#include "plugin/Engine.h"
#include "plugin/io/IOPinConfig.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velk::test {

/// Scales each channel by "Gain" and by the "Level" of both its bands, and delays it.
/// Like a real engine it overwrites its input, keeps state between blocks and has a buffer of the block size.
class GainEngine : public Engine {
public:
    static constexpr int kLatency = 16;

    using Engine::Engine;

    void initialize() override {
        gain_ = getSettings()->findParameter("Gain");
        for (int index = 0; index < std::ssize(channels_); ++index) {
            const Settings& output = *getSettings()->findSection("Outputs", index);
            channels_[index].levels = {output.findSection("Band", 0)->findParameter("Level"),
                                       output.findSection("Band", 1)->findParameter("Level")};
        }
    }

    int getLatency() const override { return kLatency; }
    void resume() override { restart(); }

    void restart() override {
        for (Channel& channel : channels_) channel.tail.fill(0.0f);
    }

    void setBlockSize(int frames) override {
        // Room for the tail and the largest block: process must not be given more frames than
        // this.
        line_ = std::vector<float>(kLatency + frames);
        Engine::setBlockSize(frames);
    }

    void process(IOPinConfig& inputs, IOPinConfig& outputs, int frames) override {
        for (int index = 0; index < std::ssize(channels_); ++index) {
            auto& [levels, tail] = channels_[index];
            IOChannel<float>& input = *inputs.getChannel(index);
            input.scale(gain_->getFloat() * levels[0]->getFloat() * levels[1]->getFloat());
            // The old tail goes in front of the new samples. With 4 frames the line holds 16 + 4:
            // the first 4 go out and the 16 after them become the next tail, so blocks shorter
            // than the delay work too.
            std::ranges::copy(input.samples(), std::ranges::copy(tail, line_.begin()).out);
            std::copy_n(line_.begin(), frames, outputs.getChannel(index)->getData());
            std::copy_n(line_.begin() + frames, kLatency, tail.begin());
        }
    }

private:
    struct Channel {
        std::array<const Parameter*, 2> levels{};
        std::array<float, kLatency> tail{};
    };

    const Parameter* gain_ = nullptr;
    std::array<Channel, 2> channels_;
    std::vector<float> line_;
};

}  // namespace velk::test
