/*
 * Copies values between memory and standard streams byte for byte; the typed functions go through
 * writeBlock() and readBlock(), while readString() extracts single characters.
 */
#include "storage/RawStreams.h"

#include <istream>
#include <ostream>

namespace velk {
namespace {

template <class T> T readValue(std::istream& stream) {
    // Zeroed first because a short read fills only the leading bytes: a 16-bit read that finds
    // just 0x34 returns 0x0034 and sets the stream's failbit.
    T value{};
    readBlock(stream, &value, sizeof value);
    return value;
}

}  // namespace

void writeBlock(std::ostream& stream, const void* bytes, std::size_t count) {
    stream.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

void writeShort(std::ostream& stream, std::uint16_t value) {
    writeBlock(stream, &value, sizeof value);
}
void writeLong(std::ostream& stream, std::int32_t value) {
    writeBlock(stream, &value, sizeof value);
}
void writeFloat(std::ostream& stream, float value) {
    writeBlock(stream, &value, sizeof value);
}
// No count is written, so the reader must size its span from elsewhere.
void writeFloats(std::ostream& stream, std::span<const float> values) {
    writeBlock(stream, values.data(), values.size_bytes());
}
void writeString(std::ostream& stream, std::string_view text) {
    writeBlock(stream, text.data(), text.size());
}

void readBlock(std::istream& stream, void* bytes, std::size_t count) {
    stream.read(static_cast<char*>(bytes), static_cast<std::streamsize>(count));
}

std::uint16_t readShort(std::istream& stream) {
    return readValue<std::uint16_t>(stream);
}
std::int32_t readLong(std::istream& stream) {
    return readValue<std::int32_t>(stream);
}
float readFloat(std::istream& stream) {
    return readValue<float>(stream);
}
// After a short read, the floats that were not reached keep what the caller had in them.
void readFloats(std::istream& stream, std::span<float> values) {
    readBlock(stream, values.data(), values.size_bytes());
}

std::string readString(std::istream& stream) {
    std::string text;
    // The formatted >> obeys skipws, which is on by default: "My Kit" is read as "MyKit" unless
    // the caller has set std::noskipws.
    for (char character = 0; stream >> character && character != '\0';) text += character;
    return text;
}

}  // namespace velk
