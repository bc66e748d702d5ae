#include "storage/DataCodec.h"

#include "core/Log.h"
#include "storage/BitReader.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <cryptopp/base64.h>
#include <cryptopp/gzip.h>

namespace velk {
namespace {

using Bytes = std::vector<std::byte>;

constexpr unsigned kDeflateLevel = 3;
constexpr unsigned kWindowExponent = 15;
/// The first three bytes of every Gzip member, in Base64.
constexpr std::string_view kGzipHeader = "H4sI";

/// Collects a filter's output, and throws rather than let it grow past a limit.
class LimitedSink : public CryptoPP::Bufferless<CryptoPP::Sink> {
public:
    LimitedSink(Bytes& bytes, std::size_t limit) : bytes_(bytes), limit_(limit) {}

    std::size_t Put2(const CryptoPP::byte* data, std::size_t size, int /*messageEnd*/, bool /*blocking*/) override {
        if (size > limit_ - bytes_.size()) throw std::length_error("the data is too large");
        const auto added = std::as_bytes(std::span(data, size));
        bytes_.insert(bytes_.end(), added.begin(), added.end());
        return 0;
    }

private:
    Bytes& bytes_;
    std::size_t limit_;
};

bool pump(CryptoPP::BufferedTransformation& chain, std::span<const std::byte> input) {
    try {
        chain.Put(reinterpret_cast<const CryptoPP::byte*>(input.data()), input.size());
        chain.MessageEnd();
        return true;
    } catch (const std::exception& error) {
        std::printf("unsuccessful!  caught unknown: %s\n", error.what());
        std::fflush(stdout);
        return false;
    }
}

/// A member ends with the size of its content.
bool endsWithSize(std::span<const std::byte> member, std::size_t size) {
    const auto word = static_cast<std::uint32_t>(size);
    return member.size() >= sizeof word && std::memcmp(member.last(sizeof word).data(), &word, sizeof word) == 0;
}

std::optional<Bytes> decodeWritten(std::string_view text, std::size_t limit) {
    Bytes member;
    CryptoPP::Base64Decoder base64(new LimitedSink(member, text.size()));
    if (!pump(base64, std::as_bytes(std::span(text)))) return std::nullopt;

    Bytes data;
    CryptoPP::Gunzip gunzip(new LimitedSink(data, limit));
    // Gunzip passes on whatever follows the member as if it were content.
    if (!pump(gunzip, member) || !endsWithSize(member, data.size())) return std::nullopt;
    return data;
}

std::optional<Bytes> decodeLegacy(std::string_view text, std::size_t size) {
    try {
        BitReader reader(text);
        Bytes data;  // Grows with the text, because the size is only a claim.
        for (std::size_t i = 0; i < size / sizeof(std::uint32_t); ++i) {
            const std::uint32_t word = reader.readWord();
            const auto bytes = std::as_bytes(std::span(&word, 1));
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        data.resize(size);
        return data;
    } catch (const std::exception& error) {
        logLine(LogLevel::Error, "caught exception: %s", error.what());
        return std::nullopt;
    }
}

}  // namespace

std::string encodeData(std::span<const std::byte> data) {
    constexpr bool kBreakLines = false;
    constexpr bool kStoreIncompressible = true;

    std::string text;
    CryptoPP::Gzip chain(new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text), kBreakLines), kDeflateLevel,
                         kWindowExponent, kStoreIncompressible);
    return pump(chain, data) ? text : std::string();
}

std::optional<Bytes> decodeData(std::string_view text, std::size_t legacySize, std::size_t limit) {
    // Base64 that happens to hold no "/" or "=" fits the legacy alphabet too, so the header decides first.
    if (text.starts_with(kGzipHeader) || !BitReader::accepts(text)) return decodeWritten(text, limit);
    return legacySize <= limit ? decodeLegacy(text, legacySize) : std::nullopt;
}

}  // namespace velk
