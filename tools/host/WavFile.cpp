#include "host/WavFile.h"

#include "core/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <windows.h>

namespace host {
namespace {

enum class Encoding : std::uint16_t { Integer = 1, Float = 3, Extensible = 0xFFFE };

/// The start of the "fmt " chunk.
struct Format {
    Encoding encoding;
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint32_t bytesPerSecond;
    std::uint16_t bytesPerFrame;
    std::uint16_t bitsPerSample;
};
static_assert(sizeof(Format) == 16);

constexpr std::size_t kTagSize = 4;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kSubFormatOffset = 24;
constexpr std::uint32_t kMaxSampleRate = 768'000;
/// The size of a data chunk whose writer did not know its length.
constexpr std::uint32_t kOpenLength = 0xFFFF'FFFF;

/// Bytes that are missing count as 0.
template <class T> T load(std::string_view bytes, std::size_t offset = 0) {
    T value{};
    if (offset < bytes.size()) std::memcpy(&value, &bytes[offset], std::min(sizeof value, bytes.size() - offset));
    return value;
}

template <class T> std::string store(const T& value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

struct Chunk {
    std::string_view body;
    std::uint32_t claimedSize = 0;
};

/// A chunk that claims more bytes than there are, as in a recording that was cut off, gets what is there.
Chunk findChunk(std::string_view chunks, std::string_view tag) {
    while (chunks.size() >= kChunkHeaderSize) {
        const auto claimedSize = load<std::uint32_t>(chunks, kTagSize);
        const auto body = chunks.substr(kChunkHeaderSize, claimedSize);
        if (chunks.starts_with(tag)) return {body, claimedSize};
        chunks.remove_prefix(std::min(chunks.size(), kChunkHeaderSize + body.size() + body.size() % 2));
    }
    return {};
}

std::string makeChunk(std::string_view tag, std::string_view body) {
    return std::string(tag).append(store(static_cast<std::uint32_t>(body.size()))).append(body);
}

std::optional<Format> readFormat(std::string_view chunk) {
    auto format = load<Format>(chunk);
    if (format.encoding == Encoding::Extensible) format.encoding = load<Encoding>(chunk, kSubFormatOffset);

    const int bits = format.bitsPerSample;
    const bool isInteger = format.encoding == Encoding::Integer && bits >= 8 && bits <= 32 && bits % 8 == 0;
    const bool isFloat = format.encoding == Encoding::Float && (bits == 32 || bits == 64);
    const bool isSound = format.channels > 0 && format.sampleRate > 0 && format.sampleRate <= kMaxSampleRate;
    return (isInteger || isFloat) && isSound ? std::optional(format) : std::nullopt;
}

float decodeSample(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::Float)
        return bytes.size() == sizeof(float) ? load<float>(bytes) : static_cast<float>(load<double>(bytes));

    constexpr std::uint32_t kSignBit = 1U << 31;
    auto word = load<std::uint32_t>(bytes) << (32 - 8 * bytes.size());
    if (bytes.size() == 1) word ^= kSignBit;  // Only 8-bit samples are unsigned.
    return static_cast<float>(static_cast<std::int32_t>(word)) / kSignBit;
}

Audio decode(const Format& format, std::string_view data) {
    const std::size_t sampleSize = format.bitsPerSample / 8;
    const std::size_t frames = data.size() / (sampleSize * format.channels);
    Audio audio{static_cast<float>(format.sampleRate), {format.channels, std::vector<float>(frames)}};
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (auto& channel : audio.channels) {
            channel[frame] = decodeSample(data.substr(0, sampleSize), format.encoding);
            data.remove_prefix(sampleSize);
        }
    }
    return audio;
}

}  // namespace

Audio readWav(const std::string& path, std::size_t* promisedFrames) {
    const std::ifstream file(velk::toWide(path).c_str(), std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();

    const auto content = bytes.view();
    if (!content.starts_with("RIFF") || content.size() < kChunkHeaderSize ||
        !content.substr(kChunkHeaderSize).starts_with("WAVE"))
        throw std::runtime_error(path + " is not a WAV file");

    const auto chunks = content.substr(kChunkHeaderSize + kTagSize);
    const auto format = readFormat(findChunk(chunks, "fmt ").body);
    if (!format) throw std::runtime_error(path + " holds neither integer nor floating-point samples");
    const auto data = findChunk(chunks, "data");
    auto audio = decode(*format, data.body);
    if (audio.getFrameCount() == 0) throw std::runtime_error(path + " holds no sound");
    if (promisedFrames) {
        const std::size_t frameSize = format->bitsPerSample / 8 * format->channels;
        *promisedFrames = data.claimedSize == kOpenLength ? audio.getFrameCount() : data.claimedSize / frameSize;
    }
    return audio;
}

void writeWav(const std::string& path, const Audio& audio) {
    const auto rate = static_cast<std::uint32_t>(audio.sampleRate);
    const auto channels = static_cast<std::uint16_t>(audio.channels.size());
    const auto frameSize = static_cast<std::uint16_t>(channels * sizeof(float));
    const Format format{Encoding::Float, channels, rate, rate * frameSize, frameSize, 8 * sizeof(float)};

    std::string data;
    data.reserve(audio.getFrameCount() * frameSize);
    for (std::size_t frame = 0; frame < audio.getFrameCount(); ++frame)
        for (const auto& channel : audio.channels) data += store(channel[frame]);

    // Formats other than integer state the size of their extension, and their length in frames.
    const auto header = makeChunk("fmt ", store(format) + store(std::uint16_t{0})) +
                        makeChunk("fact", store(static_cast<std::uint32_t>(audio.getFrameCount())));
    // Beside it first, so that a program ended meanwhile leaves no file that only begins the sound.
    const auto partial = velk::toWide(path + ".partial");
    std::ofstream file(partial.c_str(), std::ios::binary);
    file << makeChunk("RIFF", "WAVE" + header + makeChunk("data", data)) << std::flush;
    file.close();
    if (!file || !MoveFileExW(partial.c_str(), velk::toWide(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(partial.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace host
