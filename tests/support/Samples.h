/*
 * Builds samples in memory and WAV files as byte strings. The file helpers nest: toBytes lays out
 * numbers, makeChunk puts an id and a size before a body, and makeWav wraps finished chunks in an
 * outer one.
 */
#pragma once

#include "sampler/Sample.h"

#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

// Samples, and the bytes of their files, put together without the code that writes them.
namespace velk::test {

inline SharedObjectPtr<Sample> makeSample(const std::vector<float>& interleaved, int channels = 1) {
    // Frames are whole: six values in two channels make three.
    const SampleInfo info{.layout = SampleLayout::Interleaved,
                          .channels = channels,
                          .frames = static_cast<int>(interleaved.size()) / channels,
                          .data = interleaved.data()};
    return SharedObjectPtr<Sample>(new Sample(nullptr, info));
}

/// 1, 2, 3...
inline std::vector<float> makeCount(std::size_t count) {
    std::vector<float> values(count);
    std::iota(values.begin(), values.end(), 1.0f);
    return values;
}

inline std::vector<float> getValues(const Sample& sample) {
    return {sample.getData(), sample.getData() + std::ptrdiff_t{sample.getFrameCount()} * sample.getChannelCount()};
}

// Bytes come in memory order, which on this little-endian platform is the order that WAV files
// use.
template <class T> std::string toBytes(std::initializer_list<T> numbers) {
    return {reinterpret_cast<const char*>(numbers.begin()), numbers.size() * sizeof(T)};
}

// The size leaves out the padding byte that keeps chunks at even offsets: a body of 3 bytes states
// 3 but takes 12 with its header.
inline std::string makeChunk(std::string_view id, const std::string& body) {
    return std::string(id) + toBytes({static_cast<std::uint32_t>(body.size())}) + body +
           std::string(body.size() % 2, '\0');
}

inline std::string makeFormatChunk(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits,
                                   const std::string& extension = {}) {
    // For 16-bit stereo a frame has 4 bytes, which gives 192000 bytes per second below.
    const auto frameSize = static_cast<std::uint16_t>(channels * bits / 8);
    return makeChunk("fmt ", toBytes({tag, channels}) + toBytes({48000, 48000 * frameSize}) +
                                 toBytes({frameSize, bits}) + extension);
}

inline std::string makeWav(const std::string& chunks) {
    return makeChunk("RIFF", "WAVE" + chunks);
}

/// Mono, 16 bits; every value is a little over a quarter.
inline std::string makeWavOfLength(std::size_t frames, const std::string& moreChunks = {}) {
    // Two bytes of 0x20 make 0x2020, or 8224 of 32768, about 0.251.
    return makeWav(makeFormatChunk(1, 1, 16) + makeChunk("data", std::string(2 * frames, '\x20')) + moreChunks);
}

}  // namespace velk::test
