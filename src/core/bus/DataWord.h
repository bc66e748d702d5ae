#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace velk {

/// The payload of a message: an integer, a float or a pointer. The message's code says which.
class DataWord {
public:
    constexpr DataWord() = default;
    template <class T>
    requires std::integral<T> || std::is_enum_v<T>
    constexpr DataWord(T value) : word_(static_cast<std::intptr_t>(value)) {}
    constexpr DataWord(float value) : word_(std::bit_cast<std::int32_t>(value)) {}
    /// Read it back as exactly the type that was put in: a base class may lie at another address.
    template <class T> DataWord(T* pointer) : word_(reinterpret_cast<std::intptr_t>(pointer)) {}

    [[nodiscard]] constexpr bool asBool() const { return word_ != 0; }
    [[nodiscard]] constexpr int asInt() const { return static_cast<int>(word_); }
    [[nodiscard]] constexpr float asFloat() const { return std::bit_cast<float>(static_cast<std::int32_t>(word_)); }
    template <class Enum> [[nodiscard]] constexpr Enum asEnum() const { return static_cast<Enum>(word_); }
    template <class T> [[nodiscard]] T* asPointer() const { return reinterpret_cast<T*>(word_); }

    constexpr bool operator==(const DataWord&) const = default;

private:
    std::intptr_t word_ = 0;
};

}  // namespace velk
