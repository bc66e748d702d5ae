#pragma once

#include "sampler/wav/Chunks.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <vector>

namespace velk::wav {

/// Reads a WAV image that fills a stream. No size or count in it is believed before the stream has shown room for it.
class Reader {
public:
    explicit Reader(std::istream& stream) : stream_(stream) {}

    /// Nothing unless the format and data chunks are sound and describe integers of up to 32 bits or floats of 32.
    /// Another chunk that is too short for its fields is skipped. The last chunk may run past the end of the stream;
    /// it then holds what the stream has.
    [[nodiscard]] std::optional<Chunks> readChunks();
    /// After readChunks(): the mean of each frame's channels. Empty when there are no frames or they cannot be read.
    [[nodiscard]] std::vector<float> readMono(const FmtChunk& format);

private:
    /// False when the chunk is one that the file cannot do without, and is damaged.
    bool readChunk(const ChunkId& id, Chunks& chunks);
    /// False, and nothing kept, when the chunk is too short for its fixed fields.
    bool readDetails(const ChunkId& id, Chunks& chunks);
    bool readFormat(FmtChunk& format);
    void enter(std::int64_t position, std::int64_t size);
    bool readBytes(void* bytes, std::size_t count);
    template <class T> bool read(T& record) { return readBytes(&record, sizeof record); }
    template <class T> bool read(std::vector<T>& records, std::uint32_t count);

    std::istream& stream_;
    std::int64_t position_ = 0;
    std::int64_t end_ = 0;  ///< Of the stretch that is being read.
    std::int64_t dataPosition_ = 0;
    std::int64_t dataSize_ = 0;
};

}  // namespace velk::wav
