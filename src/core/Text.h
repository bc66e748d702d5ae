#pragma once

#include <bit>
#include <concepts>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Has the compiler check a function's arguments against its printf-style format.
#define VELK_PRINTF(formatIndex, firstArgument)                                                                        \
    __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))

// Text is UTF-8 throughout. Everything here may be called from any thread.
namespace velk {

/// For the wide Win32 functions. Text that is not valid UTF-8 is read in the ANSI code page.
[[nodiscard]] std::wstring toWide(std::string_view text);
[[nodiscard]] std::string toUtf8(std::wstring_view text);

/// Formats into `buffer`, always terminated and cut to fit. Returns the number of characters kept. Allocates nothing.
/// The decimal point of "%f" and "%g" follows the host's locale; toText() and toFixed() do not.
int formatText(std::span<char> buffer, const char* format, ...) VELK_PRINTF(2, 3);
int formatTextList(std::span<char> buffer, const char* format, std::va_list arguments) VELK_PRINTF(2, 0);
/// Formats into a string of whatever length it takes.
[[nodiscard]] std::string formatString(const char* format, ...) VELK_PRINTF(1, 2);

/// The integer types of 32 and 64 bits, float and double.
template <class T>
concept Number = (std::integral<T> || std::floating_point<T>)&&sizeof(T) >= 4 && sizeof(T) <= 8;

/// The decimal number that `text` starts with, after any blanks and a plus sign; whatever follows is ignored.
/// Empty when there is none, or when it is not finite or does not fit `T`.
template <Number T> [[nodiscard]] std::optional<T> parseLeadingNumber(std::string_view text);
/// As parseLeadingNumber(), but only blanks may follow the number.
template <Number T> [[nodiscard]] std::optional<T> parseNumber(std::string_view text);
/// The value of the leading hexadecimal digits, modulo 2^64; 0 when there are none. No prefix is skipped.
[[nodiscard]] std::uint64_t parseHex(std::string_view text);

/// The shortest text that reads back as exactly `value`.
template <Number T> [[nodiscard]] std::string toText(T value);
/// As "%.*f" in the C locale.
[[nodiscard]] std::string toFixed(double value, int decimals);
/// As "%.*g" in the C locale.
[[nodiscard]] std::string toSignificant(double value, int digits);

/// Only the 26 ASCII letters change case.
[[nodiscard]] std::string toLower(std::string_view text);
[[nodiscard]] std::string toUpper(std::string_view text);
[[nodiscard]] bool equalsIgnoringCase(std::string_view a, std::string_view b);

/// Without the blanks, tabs and line ends at either end.
[[nodiscard]] std::string_view trim(std::string_view text);
[[nodiscard]] std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
/// Turns each backslash, backslash, "n" into a line feed.
[[nodiscard]] std::string unescapeNewlines(std::string_view text);
/// The longest start of `text` of at most `limit` bytes that does not end inside a character.
[[nodiscard]] std::string_view cutBetweenCharacters(std::string_view text, std::size_t limit);
/// Keeps only the ASCII letters and digits.
[[nodiscard]] std::string filterCharacters(std::string_view text);

/// `x` itself when it is 0 or a power of two, else the next power of two above it. For 0 <= x <= 2^30.
[[nodiscard]] constexpr int nextPowerOfTwo(int x) {
    return x <= 0 ? 0 : static_cast<int>(std::bit_ceil(static_cast<unsigned>(x)));
}

}  // namespace velk
