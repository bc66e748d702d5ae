#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// Raw little-endian values on the standard streams. A failure shows in the stream's state only; in a returned value,
// bytes that could not be read count as 0.

namespace velk {

void writeBlock(std::ostream& stream, const void* bytes, std::size_t count);
void writeShort(std::ostream& stream, std::uint16_t value);
void writeLong(std::ostream& stream, std::int32_t value);
void writeFloat(std::ostream& stream, float value);
void writeFloats(std::ostream& stream, std::span<const float> values);
/// Without a terminator.
void writeString(std::ostream& stream, std::string_view text);

void readBlock(std::istream& stream, void* bytes, std::size_t count);
std::uint16_t readShort(std::istream& stream);
std::int32_t readLong(std::istream& stream);
float readFloat(std::istream& stream);
void readFloats(std::istream& stream, std::span<float> values);
/// Up to a NUL or the end. White space is dropped while the stream skips it.
std::string readString(std::istream& stream);

}  // namespace velk
