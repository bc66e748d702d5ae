#pragma once

#include "core/UniqueHandle.h"
#include "host/Sound.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// A WAV file of integer samples of 8 to 32 bits or floating-point ones of 32 or 64, read as it is needed: only a
/// block of it is in memory at a time.
class WavReader : public Sound {
public:
    /// Reads the header. Throws where the file cannot be read, holds no sound or holds samples of another kind.
    explicit WavReader(const std::string& path);

    [[nodiscard]] float getSampleRate() const override;
    [[nodiscard]] std::size_t getChannelCount() const override;
    /// The whole frames that the file holds. A file that was cut short holds fewer than its header promises.
    [[nodiscard]] std::uint64_t getFrameCount() const override { return frames_; }
    /// Those that the header promises. A header that leaves the length open, as a stream's may, promises what is there.
    [[nodiscard]] std::uint64_t getPromisedFrameCount() const { return promisedFrames_; }

    std::size_t read(Audio& block, std::size_t offset, std::size_t frames) override;
    void rewind() override { position_ = 0; }

private:
    std::string path_;
    velk::UniqueHandle file_;
    std::uint16_t encoding_ = 0;
    std::uint16_t channels_ = 0;
    std::uint32_t sampleRate_ = 0;
    std::size_t sampleSize_ = 0;  ///< In bytes.
    std::uint64_t dataOffset_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t promisedFrames_ = 0;
    std::uint64_t position_ = 0;     ///< The next frame to read.
    std::uint64_t bufferStart_ = 0;  ///< The frame at which `bytes_` begins.
    std::vector<char> bytes_;
};

/// Writes a WAV file of 32-bit floats, so that nothing is clipped or rounded, block by block. The sound goes into
/// PATH.partial first, which the system deletes when the program ends, however it ends, unless commit() has put it in
/// place: so no file that holds only the start of a sound is ever left.
class WavWriter {
public:
    /// The most frames that such a file holds: its sizes have 32 bits, and so it ends at 4 GiB.
    [[nodiscard]] static std::uint64_t getMostFrames(std::size_t channels);

    /// Throws when it cannot begin the file.
    WavWriter(const std::string& path, std::size_t channels, float sampleRate);
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    /// Deletes the partial file unless it was committed.
    ~WavWriter();

    /// Appends the block's frames, whose channels must number those of the file. Throws when it cannot, or when the
    /// file would grow past what it holds.
    void write(const Audio& block, std::size_t offset, std::size_t frames);
    /// Completes the header and puts the file in place of PATH, which it replaces. Throws when it cannot.
    void commit();

private:
    void flush();

    std::string path_;
    std::wstring fullPath_;
    velk::UniqueHandle file_;
    std::uint16_t channels_;
    std::uint32_t sampleRate_;
    std::uint64_t frames_ = 0;
    std::vector<char> buffer_;
};

/// The whole file in memory, as for a test. A file that was cut short gives the frames that it holds. Where given,
/// `promisedFrames` receives those that its header promises.
[[nodiscard]] Audio readWav(const std::string& path, std::size_t* promisedFrames = nullptr);
/// Writes the whole sound, as a WavWriter does.
void writeWav(const std::string& path, const Audio& audio);

}  // namespace host
