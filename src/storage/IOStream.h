#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velk {

/// A reader of raw bytes. Values are read as they lie in memory, which is little-endian.
class IOStream {
public:
    virtual ~IOStream() = default;

    /// False when fewer than `size` bytes were there.
    virtual bool readBlock(void* buffer, std::size_t size) = 0;

    bool read(void* buffer, std::size_t size) { return readBlock(buffer, size); }
    bool readLong(std::int32_t& value) { return readBlock(&value, sizeof value); }
    bool readShort(std::int16_t& value) { return readBlock(&value, sizeof value); }
    bool readByte(std::uint8_t& value) { return readBlock(&value, sizeof value); }
    /// The bytes up to a NUL, which is consumed, or up to the end.
    std::string readString();
    /// Consumes as many bytes as `tag` has and tells whether they match it, up to its first NUL.
    bool expect(std::string_view tag);

    /// A reader reports trouble through the results of its reads; one that can break for good overrides this.
    [[nodiscard]] virtual bool isOk() const { return true; }

protected:
    IOStream() = default;
    IOStream(const IOStream&) = default;
    IOStream& operator=(const IOStream&) = default;
};

}  // namespace velk
