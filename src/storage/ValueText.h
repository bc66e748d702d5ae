#pragma once

#include "core/Text.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace velk {

/// The types that a dictionary stores as text.
template <class T>
concept DictionaryValue = std::same_as<T, std::string> || std::same_as<T, bool> || std::same_as<T, int> ||
    std::same_as<T, long> || std::same_as<T, unsigned> || std::same_as<T, float> || std::same_as<T, double>;

/// The value that a stored text stands for, whatever the host's locale.
///
/// A number may follow blanks and be followed by anything; it must fit its type and be finite. A boolean is exactly
/// "true" or "false". Any other text gives nothing.
template <DictionaryValue T> [[nodiscard]] std::optional<T> fromString(std::string_view text) {
    if constexpr (std::same_as<T, std::string>) {
        return std::string(text);
    } else if constexpr (std::same_as<T, bool>) {
        if (text != "true" && text != "false") return std::nullopt;
        return text == "true";
    } else {
        return parseLeadingNumber<T>(text);
    }
}

/// The stored text of a value, whatever the host's locale. Floating-point numbers get 16 digits after the point.
template <DictionaryValue T> [[nodiscard]] std::string toString(const T& value) {
    if constexpr (std::same_as<T, std::string>) {
        return value;
    } else if constexpr (std::same_as<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::floating_point<T>) {
        constexpr int kDecimals = 16;
        return toFixed(value, kDecimals);
    } else {
        return toText(value);
    }
}

}  // namespace velk
