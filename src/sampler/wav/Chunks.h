#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

/// The records of a WAV file, laid out as they are on disk.
namespace velk::wav {

static_assert(std::endian::native == std::endian::little);

using ChunkId = std::array<char, 4>;

inline constexpr ChunkId kRiff{'R', 'I', 'F', 'F'};
inline constexpr ChunkId kWave{'W', 'A', 'V', 'E'};
inline constexpr ChunkId kFormat{'f', 'm', 't', ' '};
inline constexpr ChunkId kData{'d', 'a', 't', 'a'};
inline constexpr ChunkId kSampler{'s', 'm', 'p', 'l'};
inline constexpr ChunkId kCue{'c', 'u', 'e', ' '};
inline constexpr ChunkId kInstrument{'i', 'n', 's', 't'};
inline constexpr ChunkId kAcid{'a', 'c', 'i', 'd'};

/// All the chunks of a file that makeImage() wrote.
inline constexpr std::array kWrittenOrder{kFormat, kData, kSampler, kCue, kInstrument};

struct ChunkHeader {
    ChunkId id;
    std::uint32_t size;  ///< Without this header, and without the byte that pads an odd size.
};

enum class FormatTag : std::uint16_t { None = 0, Integer = 1, Float = 3, Extensible = 0xfffe };

struct FmtChunk {
    FormatTag formatTag;
    std::uint16_t channels;
    std::uint32_t sampleRate;
    std::uint32_t byteRate;
    std::uint16_t blockAlign;
    std::uint16_t bitsPerSample;

    [[nodiscard]] int getBytesPerValue() const { return (bitsPerSample + 7) / 8; }
};

/// Follows the FmtChunk of the extensible form. The last two fields are one GUID.
struct FmtExtension {
    std::uint16_t size;
    std::uint16_t validBits;
    std::uint32_t channelMask;
    FormatTag formatTag;
    std::array<std::uint8_t, 14> guidTail;
};

struct SamplerChunk {
    std::uint32_t manufacturer;
    std::uint32_t product;
    std::uint32_t samplePeriod;
    std::uint32_t midiUnityNote;
    std::uint32_t midiPitchFraction;  ///< Of a semitone upwards, in steps of 2^-32.
    std::uint32_t smpteFormat;
    std::uint32_t smpteOffset;
    std::uint32_t loopCount;
    std::uint32_t samplerDataSize;
};

struct SamplerLoop {
    std::uint32_t cuePointId;
    std::uint32_t type;
    std::uint32_t start;
    std::uint32_t end;
    std::uint32_t fraction;
    std::uint32_t playCount;
};

struct CuePoint {
    std::uint32_t id;
    std::uint32_t position;
    std::uint32_t dataChunkId;
    std::uint32_t chunkStart;
    std::uint32_t blockStart;
    std::uint32_t sampleOffset;

    bool operator==(const CuePoint&) const = default;
};

struct InstrumentChunk {
    std::uint8_t unshiftedNote;
    std::int8_t fineTune;
    std::int8_t gain;
    std::uint8_t lowNote;
    std::uint8_t highNote;
    std::uint8_t lowVelocity;
    std::uint8_t highVelocity;
};

struct AcidChunk {
    std::uint32_t flags;
    std::uint16_t rootNote;
    std::array<std::uint8_t, 6> reserved;
    std::uint32_t beats;
    std::uint16_t meterDenominator;
    std::uint16_t meterNumerator;
    float tempo;
};

static_assert(sizeof(FmtChunk) == 16 && sizeof(FmtExtension) == 24 && sizeof(InstrumentChunk) == 7 &&
              sizeof(AcidChunk) == 24);

/// What a file says beside its values. A chunk that it lacks is all zeros.
struct Chunks {
    FmtChunk format{};  ///< Never extensible: the reader puts the real tag here.
    SamplerChunk sampler{};
    std::vector<SamplerLoop> loops;
    std::vector<CuePoint> cuePoints;
    InstrumentChunk instrument{};
    AcidChunk acid{};  ///< Read, but not written.
    bool isInWrittenOrder = false;
};

}  // namespace velk::wav
