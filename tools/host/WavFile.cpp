#include "host/WavFile.h"

#include "core/Text.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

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
/// Enough of the format chunk for the sub-format of an extensible one.
constexpr std::size_t kFormatBytes = 40;
constexpr std::uint32_t kMaxSampleRate = 768'000;
/// The size of a data chunk whose writer did not know its length.
constexpr std::uint32_t kOpenLength = 0xFFFF'FFFF;
/// What is read from or written to the file at once.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

/// Bytes that are missing count as 0.
template <class T> T load(std::string_view bytes, std::size_t offset = 0) {
    T value{};
    if (offset < bytes.size()) std::memcpy(&value, &bytes[offset], std::min(sizeof value, bytes.size() - offset));
    return value;
}

template <class T> std::string store(const T& value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

std::string makeChunkHeader(std::string_view tag, std::uint32_t size) {
    return std::string(tag).append(store(size));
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

std::uint64_t getFileSize(HANDLE file) {
    LARGE_INTEGER size{};
    return GetFileSizeEx(file, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

/// Reads from the offset on until `size` bytes are there or the file ends; answers how many came.
std::size_t readAt(HANDLE file, std::uint64_t offset, char* bytes, std::size_t size) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return 0;
    std::size_t done = 0;
    while (done < size) {
        DWORD count = 0;
        if (!ReadFile(file, bytes + done, static_cast<DWORD>(size - done), &count, nullptr) || count == 0) break;
        done += count;
    }
    return done;
}

bool writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD count = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) || count == 0)
            return false;
        bytes.remove_prefix(count);
    }
    return true;
}

/// Whether the system deletes the file when its last handle closes, as it does when the process ends.
bool setDeletedOnClose(HANDLE file, bool deleted) {
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleted)};
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

/// Through the open handle, so that no moment passes in which the file is neither deleted with it nor in place.
bool renameOver(HANDLE file, const std::wstring& path) {
    const auto nameBytes = path.size() * sizeof(wchar_t);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, path.c_str(), nameBytes);
    return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
}

// Formats other than integer state the size of their extension, and their length in frames.
constexpr std::size_t kFormatChunkSize = sizeof(Format) + sizeof(std::uint16_t);
constexpr std::size_t kHeaderSize = kChunkHeaderSize + kTagSize + kChunkHeaderSize + kFormatChunkSize +
                                    kChunkHeaderSize + sizeof(std::uint32_t) + kChunkHeaderSize;

std::string makeHeader(std::uint16_t channels, std::uint32_t rate, std::uint64_t frames) {
    const auto frameSize = static_cast<std::uint16_t>(channels * sizeof(float));
    const Format format{Encoding::Float, channels, rate, rate * frameSize, frameSize, 8 * sizeof(float)};
    const auto dataSize = static_cast<std::uint32_t>(frames * frameSize);
    auto header = makeChunkHeader("RIFF", static_cast<std::uint32_t>(kHeaderSize - kChunkHeaderSize + dataSize));
    header += "WAVE" + makeChunkHeader("fmt ", kFormatChunkSize) + store(format) + store(std::uint16_t{0});
    header += makeChunkHeader("fact", sizeof(std::uint32_t)) + store(static_cast<std::uint32_t>(frames));
    return header + makeChunkHeader("data", dataSize);
}

}  // namespace

WavReader::WavReader(const std::string& path)
    // Shared with any other program, as a file that is still being recorded or played may be.
    : path_(path), file_(velk::adoptFileHandle(CreateFileW(velk::toWide(path).c_str(), GENERIC_READ,
                                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))) {
    if (!file_) throw std::runtime_error("cannot read " + path);
    const auto fileSize = getFileSize(file_.get());
    std::string start(kChunkHeaderSize + kTagSize, '\0');
    start.resize(readAt(file_.get(), 0, start.data(), start.size()));
    if (!start.starts_with("RIFF") || start.size() < kChunkHeaderSize ||
        !std::string_view(start).substr(kChunkHeaderSize).starts_with("WAVE"))
        throw std::runtime_error(path + " is not a WAV file");

    // A chunk that claims more bytes than there are, as in a recording that was cut off, gets what is there.
    std::optional<Format> format;
    std::optional<std::uint64_t> dataSize;
    std::uint32_t claimedSize = 0;
    std::uint64_t offset = kChunkHeaderSize + kTagSize;
    while (offset + kChunkHeaderSize <= fileSize && !(format && dataSize)) {
        std::string header(kChunkHeaderSize, '\0');
        if (readAt(file_.get(), offset, header.data(), header.size()) != header.size()) break;
        const auto size = load<std::uint32_t>(header, kTagSize);
        const auto bodyOffset = offset + kChunkHeaderSize;
        const auto held = std::min<std::uint64_t>(size == kOpenLength ? fileSize : size, fileSize - bodyOffset);
        if (header.starts_with("fmt ") && !format) {
            std::string body(std::min<std::uint64_t>(held, kFormatBytes), '\0');
            body.resize(readAt(file_.get(), bodyOffset, body.data(), body.size()));
            if (!(format = readFormat(body)))
                throw std::runtime_error(path + " holds neither integer nor floating-point samples");
        } else if (header.starts_with("data") && !dataSize) {
            dataOffset_ = bodyOffset;
            dataSize = held;
            claimedSize = size;
        }
        offset = bodyOffset + held + held % 2;
    }
    if (!format) throw std::runtime_error(path + " holds neither integer nor floating-point samples");

    encoding_ = static_cast<std::uint16_t>(format->encoding);
    channels_ = format->channels;
    sampleRate_ = format->sampleRate;
    sampleSize_ = format->bitsPerSample / 8;
    const std::size_t frameSize = sampleSize_ * channels_;
    frames_ = dataSize.value_or(0) / frameSize;
    promisedFrames_ = claimedSize == kOpenLength ? frames_ : claimedSize / frameSize;
    if (frames_ == 0) throw std::runtime_error(path + " holds no sound");
}

float WavReader::getSampleRate() const {
    return static_cast<float>(sampleRate_);
}

std::size_t WavReader::getChannelCount() const {
    return channels_;
}

std::size_t WavReader::read(Audio& block, std::size_t offset, std::size_t frames) {
    const std::size_t frameSize = sampleSize_ * channels_;
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(frames, frames_ - position_));
    const auto encoding = static_cast<Encoding>(encoding_);
    for (std::size_t done = 0; done < wanted;) {
        // A megabyte at a time, of whole frames, rather than a call to the system for every block.
        if (position_ < bufferStart_ || position_ >= bufferStart_ + bytes_.size() / frameSize) {
            bufferStart_ = position_;
            bytes_.resize(static_cast<std::size_t>(
                std::min<std::uint64_t>(std::max<std::size_t>(1, kBufferBytes / frameSize), frames_ - position_) *
                frameSize));
            if (readAt(file_.get(), dataOffset_ + position_ * frameSize, bytes_.data(), bytes_.size()) !=
                bytes_.size()) {
                bytes_.clear();
                throw std::runtime_error("cannot read " + path_);
            }
        }
        const auto start = static_cast<std::size_t>(position_ - bufferStart_);
        const auto count = std::min(wanted - done, bytes_.size() / frameSize - start);
        std::string_view data(bytes_.data() + start * frameSize, count * frameSize);
        for (std::size_t frame = offset + done; frame < offset + done + count; ++frame) {
            for (std::size_t channel = 0; channel < channels_; ++channel) {
                block.channels[channel][frame] = decodeSample(data.substr(0, sampleSize_), encoding);
                data.remove_prefix(sampleSize_);
            }
        }
        done += count;
        position_ += count;
    }
    return wanted;
}

std::uint64_t WavWriter::getMostFrames(std::size_t channels) {
    // The size of the RIFF chunk, which holds all the rest, has 32 bits.
    return (std::uint64_t{0xFFFF'FFFF} - (kHeaderSize - kChunkHeaderSize)) /
           (std::max<std::size_t>(channels, 1) * sizeof(float));
}

WavWriter::WavWriter(const std::string& path, std::size_t channels, float sampleRate)
    : path_(path), channels_(static_cast<std::uint16_t>(channels)),
      sampleRate_(static_cast<std::uint32_t>(sampleRate)) {
    // In full, since the name to rename to must be, and the plug-in may change the current folder meanwhile.
    const auto wide = velk::toWide(path);
    fullPath_.resize(GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr));
    fullPath_.resize(GetFullPathNameW(wide.c_str(), static_cast<DWORD>(fullPath_.size()), fullPath_.data(), nullptr));
    if (fullPath_.empty()) throw std::runtime_error("cannot write " + path);
    // Beside its place first, so that a program ended meanwhile leaves no file that only begins the sound; and marked
    // for deletion at once, so that the system takes it away if the program is ended before it is complete.
    file_ = velk::adoptFileHandle(CreateFileW((fullPath_ + L".partial").c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) throw std::runtime_error("cannot write " + path);
    if (!setDeletedOnClose(file_.get(), true)) throw std::runtime_error("cannot write " + path);
    buffer_.reserve(kBufferBytes);
    buffer_.resize(kHeaderSize);  // Written once the length is known.
}

WavWriter::~WavWriter() = default;  // Closing the file deletes it, unless commit() took that back.

void WavWriter::write(const Audio& block, std::size_t offset, std::size_t frames) {
    if (frames_ + frames > getMostFrames(channels_))
        throw std::runtime_error("cannot write " + path_ + ": a WAV file holds no more than 4 GiB");
    const std::size_t frameSize = channels_ * sizeof(float);
    for (std::size_t frame = offset; frame < offset + frames; ++frame) {
        // Before the buffer would grow, which would take its memory twice over.
        if (buffer_.size() + frameSize > kBufferBytes) flush();
        const auto end = buffer_.size();
        buffer_.resize(end + frameSize);
        auto* bytes = buffer_.data() + end;
        for (std::size_t channel = 0; channel < channels_; ++channel, bytes += sizeof(float))
            std::memcpy(bytes, &block.channels[channel][frame], sizeof(float));
    }
    frames_ += frames;
}

void WavWriter::flush() {
    if (!writeAll(file_.get(), {buffer_.data(), buffer_.size()})) throw std::runtime_error("cannot write " + path_);
    buffer_.clear();
}

void WavWriter::commit() {
    flush();
    LARGE_INTEGER start{};
    const auto header = makeHeader(channels_, sampleRate_, frames_);
    if (!SetFilePointerEx(file_.get(), start, nullptr, FILE_BEGIN) || !writeAll(file_.get(), header) ||
        !setDeletedOnClose(file_.get(), false))
        throw std::runtime_error("cannot write " + path_);
    if (!renameOver(file_.get(), fullPath_)) {
        setDeletedOnClose(file_.get(), true);
        throw std::runtime_error("cannot write " + path_);
    }
    file_.reset();
}

Audio readWav(const std::string& path, std::size_t* promisedFrames) {
    WavReader reader(path);
    const auto frames = static_cast<std::size_t>(reader.getFrameCount());
    Audio audio{reader.getSampleRate(), {reader.getChannelCount(), std::vector<float>(frames)}};
    reader.read(audio, 0, frames);
    if (promisedFrames) *promisedFrames = static_cast<std::size_t>(reader.getPromisedFrameCount());
    return audio;
}

void writeWav(const std::string& path, const Audio& audio) {
    WavWriter writer(path, audio.channels.size(), audio.sampleRate);
    writer.write(audio, 0, audio.getFrameCount());
    writer.commit();
}

}  // namespace host
