/*
 * Builds a WAV image in memory as nested chunks. Records go in byte for byte as they lie in
 * memory, and a chunk's size is filled in once its body, inner chunks included, has been appended.
 */
#include "sampler/wav/Writer.h"

#include <algorithm>
#include <cstring>

namespace velk::wav {
namespace {

template <class T> void append(std::string& image, const T& record) {
    image.append(reinterpret_cast<const char*>(&record), sizeof record);
}

template <class T> void append(std::string& image, const std::vector<T>& records) {
    for (const T& record : records) append(image, record);
}

template <class AppendBody> void appendChunk(std::string& image, const ChunkId& id, AppendBody appendBody) {
    append(image, ChunkHeader{id, 0});
    const std::size_t body = image.size();
    appendBody();
    const auto size = static_cast<std::uint32_t>(image.size() - body);
    // The size is the header's last field, just before the body. The pad byte stays out of it: an
    // InstrumentChunk has size 7 but takes 8 bytes, and the enclosing chunk counts all 8.
    std::memcpy(&image[body - sizeof size], &size, sizeof size);
    if (size % 2 != 0) image += '\0';
}

/// The value in the top bytes of a word.
std::uint32_t encode(float value, const FmtChunk& format) {
    constexpr double kFullScale = 0x1p31;

    if (format.formatTag == FormatTag::Float) return std::bit_cast<std::uint32_t>(value);
    // This order of arguments to std::max turns a NaN into the lowest value; 1.0 is cut to 2^31 -
    // 1.
    const double scaled = std::min(std::max(-kFullScale, value * kFullScale), kFullScale - 1);
    const bool isUnsigned = format.getBytesPerValue() == 1;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(isUnsigned ? scaled + kFullScale : scaled));
}

void appendValues(std::string& image, const FmtChunk& format, std::span<const float> values) {
    for (const float value : values) {
        const auto word = std::bit_cast<std::array<char, 4>>(encode(value, format));
        // The host is little-endian, so the top bytes come last: 0.5 in 16 bits is 0x40000000 and
        // keeps the bytes 00 40.
        image.append(word.end() - format.getBytesPerValue(), word.end());
    }
}

}  // namespace

std::string makeImage(const Chunks& chunks, std::span<const float> interleaved) {
    std::string image;
    appendChunk(image, kRiff, [&] {
        append(image, kWave);
        appendChunk(image, kFormat, [&] { append(image, chunks.format); });
        appendChunk(image, kData, [&] { appendValues(image, chunks.format, interleaved); });
        appendChunk(image, kSampler, [&] {
            // loopCount goes out as the caller set it, so it must match `loops`; the cue count
            // below is taken from its list.
            append(image, chunks.sampler);
            append(image, chunks.loops);
        });
        appendChunk(image, kCue, [&] {
            append(image, static_cast<std::uint32_t>(chunks.cuePoints.size()));
            append(image, chunks.cuePoints);
        });
        appendChunk(image, kInstrument, [&] { append(image, chunks.instrument); });
    });
    return image;
}

}  // namespace velk::wav
