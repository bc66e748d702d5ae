#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velk {

/// One row of a table that turns a word of the definition file into a value.
template <class T> struct Keyword {
    std::string_view word;
    T value;
};

template <class T, std::size_t kCount>
[[nodiscard]] constexpr std::optional<T> findKeyword(const Keyword<T> (&table)[kCount], std::string_view word) {
    for (const auto& row : table)
        if (row.word == word) return row.value;
    return std::nullopt;
}

}  // namespace velk
