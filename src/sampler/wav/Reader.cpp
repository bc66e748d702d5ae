#include "sampler/wav/Reader.h"

#include "core/Log.h"
#include "storage/RawStreams.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <utility>

namespace velk::wav {
namespace {

/// A gigabyte of values; a 32-bit host has no room for more.
constexpr std::int64_t kMaxFrames = 1 << 28;
constexpr std::size_t kBytesPerRead = 1 << 16;

constexpr decltype(FmtExtension::guidTail) kStandardGuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                             0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

using Decoder = float (*)(const std::uint8_t*);

float decodeUnsigned(const std::uint8_t* bytes) {
    return static_cast<float>(*bytes) * 0x1p-7f - 1.0f;
}

template <int Size> float decodeSigned(const std::uint8_t* bytes) {
    std::uint32_t word = 0;
    for (int i = 0; i < Size; ++i) word = word >> 8 | std::uint32_t{bytes[i]} << 24;
    return static_cast<float>(static_cast<std::int32_t>(word)) * 0x1p-31f;
}

float decodeFloat(const std::uint8_t* bytes) {
    float value = 0.0f;
    std::memcpy(&value, bytes, sizeof value);
    return std::isfinite(value) ? value : 0.0f;
}

/// Null for an encoding that is not supported.
Decoder findDecoder(const FmtChunk& format) {
    constexpr std::array<Decoder, 5> kBySize{nullptr, decodeUnsigned, decodeSigned<2>, decodeSigned<3>,
                                             decodeSigned<4>};

    const auto size = static_cast<std::size_t>(format.getBytesPerValue());
    if (format.formatTag == FormatTag::Float) return size == sizeof(float) ? decodeFloat : nullptr;
    return format.formatTag == FormatTag::Integer && size < kBySize.size() ? kBySize[size] : nullptr;
}

bool isReadable(const FmtChunk& format) {
    return findDecoder(format) != nullptr && format.channels > 0 &&
           format.blockAlign == format.channels * format.getBytesPerValue() && format.sampleRate > 0 &&
           std::in_range<int>(format.sampleRate);
}

}  // namespace

std::optional<Chunks> Reader::readChunks() {
    const std::int64_t length = stream_.seekg(0, std::ios::end).tellg();
    enter(0, length);
    // Recorders that were cut off leave a wrong size in this header, so the stream's own length counts.
    ChunkHeader header{};
    ChunkId form{};
    if (!read(header) || !read(form) || header.id != kRiff || form != kWave) return std::nullopt;

    Chunks chunks;
    std::vector<ChunkId> order;
    while (read(header)) {
        if (order.size() <= kWrittenOrder.size()) order.push_back(header.id);
        // Writers to a pipe or a stream, which cannot go back to correct a size, leave one that runs past the end;
        // so does a file that was cut short. Such a chunk is the last, and holds what the stream has.
        const bool isCut = header.size > length - position_;
        end_ = isCut ? length : position_ + header.size;
        if (!readChunk(header.id, chunks)) return std::nullopt;
        const std::int64_t next = std::min(end_ + header.size % 2, length);
        enter(next, length - next);
    }
    chunks.isInWrittenOrder = std::ranges::equal(order, kWrittenOrder);
    return stream_ && isReadable(chunks.format) ? std::optional(std::move(chunks)) : std::nullopt;
}

bool Reader::readChunk(const ChunkId& id, Chunks& chunks) {
    if (id == kFormat) return readFormat(chunks.format);
    if (id == kData) {
        dataPosition_ = position_;
        dataSize_ = end_ - position_;
    } else if (!readDetails(id, chunks)) {
        // Some programs write such chunks, and files get cut off inside one; what it would tell is not worth losing
        // the audio for.
        logLine(LogLevel::Info, "skipping a WAV chunk '%.4s' that is too short for its fields", id.data());
    }
    return true;
}

bool Reader::readDetails(const ChunkId& id, Chunks& chunks) {
    if (id == kSampler) return read(chunks.sampler) && read(chunks.loops, chunks.sampler.loopCount);
    if (id == kInstrument) return read(chunks.instrument);
    if (id == kAcid) return read(chunks.acid);
    if (id == kCue) {
        std::uint32_t count = 0;
        return read(count) && read(chunks.cuePoints, count);
    }
    return true;
}

bool Reader::readFormat(FmtChunk& format) {
    if (!read(format)) return false;
    if (format.formatTag != FormatTag::Extensible) return true;
    FmtExtension extension{};
    if (!read(extension) || extension.guidTail != kStandardGuidTail) return false;
    format.formatTag = extension.formatTag;
    return true;
}

std::vector<float> Reader::readMono(const FmtChunk& format) {
    const std::size_t frameSize = format.blockAlign;
    if (dataSize_ / format.blockAlign > kMaxFrames) return {};
    const auto frames = static_cast<std::size_t>(dataSize_ / format.blockAlign);
    const Decoder decode = findDecoder(format);
    const auto valueSize = static_cast<std::size_t>(format.getBytesPerValue());
    const float share = 1.0f / static_cast<float>(format.channels);

    std::vector<float> mono;
    mono.reserve(frames);
    std::vector<std::uint8_t> bytes;
    enter(dataPosition_, dataSize_);
    while (mono.size() < frames) {
        bytes.resize(std::min(frames - mono.size(), kBytesPerRead / frameSize) * frameSize);
        if (!readBytes(bytes.data(), bytes.size())) return {};
        for (std::size_t frame = 0; frame < bytes.size(); frame += frameSize) {
            float mean = 0.0f;
            for (std::size_t i = frame; i < frame + frameSize; i += valueSize) mean += share * decode(&bytes[i]);
            mono.push_back(mean);
        }
    }
    return mono;
}

void Reader::enter(std::int64_t position, std::int64_t size) {
    // Seeking empties a file's buffer, which makes a long row of small chunks slow.
    if (position == 0 || position != position_) stream_.seekg(position);
    position_ = position;
    end_ = position + size;
}

bool Reader::readBytes(void* bytes, std::size_t count) {
    if (std::cmp_greater(count, end_ - position_)) return false;
    readBlock(stream_, bytes, count);
    position_ += static_cast<std::int64_t>(count);
    return !stream_.fail();
}

template <class T> bool Reader::read(std::vector<T>& records, std::uint32_t count) {
    // A count that claims more records than the chunk has keeps those that it has.
    const std::int64_t room = (end_ - position_) / std::int64_t{sizeof(T)};
    records.resize(static_cast<std::size_t>(std::min<std::int64_t>(count, room)));
    return readBytes(records.data(), records.size() * sizeof(T));
}

}  // namespace velk::wav
