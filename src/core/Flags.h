#pragma once

#include <initializer_list>
#include <type_traits>

namespace velk {

/// A set of the enumerators of `Enum`, each of which is a bit: `Flags<Style>{Style::Bold, Style::Italic}`.
template <class Enum> class Flags {
public:
    using Bits = std::make_unsigned_t<std::underlying_type_t<Enum>>;

    constexpr Flags() = default;
    constexpr Flags(Enum flag) : bits_(static_cast<Bits>(flag)) {}
    constexpr Flags(std::initializer_list<Enum> flags) {
        for (Enum flag : flags) bits_ |= static_cast<Bits>(flag);
    }

    /// For flag words that come from a file or a host.
    static constexpr Flags fromBits(Bits bits) { return Flags(static_cast<Enum>(bits)); }
    [[nodiscard]] constexpr Bits bits() const { return bits_; }

    /// True when any flag of `mask` is set.
    [[nodiscard]] constexpr bool has(Flags mask) const { return (bits_ & mask.bits_) != 0; }
    [[nodiscard]] constexpr bool hasAll(Flags mask) const { return (bits_ & mask.bits_) == mask.bits_; }
    [[nodiscard]] constexpr bool isEmpty() const { return bits_ == 0; }

    constexpr void set(Flags mask, bool on = true) { bits_ = on ? bits_ | mask.bits_ : bits_ & ~mask.bits_; }
    constexpr void clear(Flags mask) { set(mask, false); }

    friend constexpr Flags operator|(Flags a, Flags b) { return fromBits(a.bits_ | b.bits_); }
    friend constexpr Flags operator&(Flags a, Flags b) { return fromBits(a.bits_ & b.bits_); }
    friend constexpr Flags operator^(Flags a, Flags b) { return fromBits(a.bits_ ^ b.bits_); }
    constexpr bool operator==(const Flags&) const = default;

private:
    Bits bits_ = 0;
};

}  // namespace velk
