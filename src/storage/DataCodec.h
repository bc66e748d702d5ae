#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Byte blocks as the text of a dictionary's values.
namespace velk {

/// Gzip shrinks zeros a thousandfold, so a small file could otherwise fill the host's memory.
inline constexpr std::size_t kMaxDecodedSize = std::size_t{256} << 20;

/// One Gzip member in Base64, without line breaks. Empty when the encoder fails.
[[nodiscard]] std::string encodeData(std::span<const std::byte> data);

/// Reads what encodeData() writes, and the legacy form of BitReader, which must be told its size in bytes.
/// Nothing for damaged data and for more than `limit` bytes.
[[nodiscard]] std::optional<std::vector<std::byte>> decodeData(std::string_view text, std::size_t legacySize,
                                                               std::size_t limit = kMaxDecodedSize);

}  // namespace velk
