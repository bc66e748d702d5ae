#pragma once

#include "host/Audio.h"

#include <cstddef>
#include <cstdint>

namespace host {

/// A sound that is read block by block, from its start as often as asked, so that a long one need not be in memory.
/// One thread at a time reads it.
class Sound {
public:
    Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    virtual ~Sound() = default;

    [[nodiscard]] virtual float getSampleRate() const = 0;
    [[nodiscard]] virtual std::size_t getChannelCount() const = 0;
    /// The frames from the start to the end; 64 bits, since a file may hold more than a 32-bit size can count.
    [[nodiscard]] virtual std::uint64_t getFrameCount() const = 0;

    /// Reads the next frames, at most `frames`, into `block` from frame `offset` on. The block has at least
    /// getChannelCount() channels, of at least offset + frames samples each. Answers how many it read: fewer only at
    /// the end. Throws where the sound cannot be read.
    virtual std::size_t read(Audio& block, std::size_t offset, std::size_t frames) = 0;
    /// Goes back to the first frame.
    virtual void rewind() = 0;
};

/// A sound that is in memory already.
class AudioSound : public Sound {
public:
    explicit AudioSound(Audio audio) : audio_(std::move(audio)) {}

    [[nodiscard]] float getSampleRate() const override { return audio_.sampleRate; }
    [[nodiscard]] std::size_t getChannelCount() const override { return audio_.channels.size(); }
    [[nodiscard]] std::uint64_t getFrameCount() const override { return audio_.getFrameCount(); }
    std::size_t read(Audio& block, std::size_t offset, std::size_t frames) override;
    void rewind() override { position_ = 0; }

private:
    Audio audio_;
    std::size_t position_ = 0;
};

}  // namespace host
