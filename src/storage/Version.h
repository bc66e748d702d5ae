#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velk {

/// A version number: major, minor, revision and build, each 0 to 255.
///
/// The order is componentwise, not lexicographic, so it is partial: 1.5 and 2.0 are neither below nor above each other.
class Version {
public:
    Version() = default;
    /// Reads up to four numbers with one character of any kind between them; missing ones are 0.
    explicit Version(std::string_view text);

    /// At least two components; further ones only up to the last that is not 0 ("0.7", "2.0.0.5").
    [[nodiscard]] std::string toString() const;
    /// One byte per component, the major one highest.
    [[nodiscard]] std::uint32_t toNumber() const;
    /// Whether each of the first `count` components is at least the other's.
    [[nodiscard]] bool atLeast(const Version& other, int count) const;

    bool operator==(const Version&) const = default;
    bool operator>=(const Version& other) const { return atLeast(other, kComponents); }
    bool operator<=(const Version& other) const { return other >= *this; }
    bool operator<(const Version& other) const { return *this <= other && *this != other; }
    bool operator>(const Version& other) const { return other < *this; }

private:
    static constexpr int kComponents = 4;

    std::array<std::uint8_t, kComponents> components_{};
};

}  // namespace velk
