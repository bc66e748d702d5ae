#pragma once

#include <cstdint>
#include <string_view>

namespace velk {

/// Reads the legacy form of data values: each character stands for six bits, and the bits of all characters, most
/// significant first, are cut into 32-bit words.
class BitReader {
public:
    /// The text must outlive the reader, and pass accepts().
    explicit BitReader(std::string_view text) : text_(text) {}

    /// Whether every character belongs to the legacy alphabet.
    [[nodiscard]] static bool accepts(std::string_view text);

    /// Throws std::out_of_range when the text runs out.
    std::uint32_t readWord();

private:
    std::string_view text_;
    std::uint64_t bits_ = 0;  ///< The lowest `unreadBits_` are still to be delivered.
    int unreadBits_ = 0;
};

}  // namespace velk
