#include "core/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <windows.h>

namespace velk {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";
constexpr int kMaxPrecision = 64;

constexpr char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char upperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string transformed(std::string_view text, char (*convert)(char)) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), convert);
    return result;
}

/// Empty when the text is not valid in the code page.
std::wstring decode(std::string_view text, UINT codePage, DWORD flags) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), size));
    return wide;
}

/// Takes the number off the front of `text`.
template <Number T> std::optional<T> takeNumber(std::string_view& text) {
    text = trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || !std::isfinite(value)) return {};
    text.remove_prefix(end - text.data());
    return value;
}

template <class... Arguments> std::string printNumber(Arguments... arguments) {
    std::array<char, 320 + kMaxPrecision> digits;  // The largest double has 309 digits before its point.
    return {digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), arguments...).ptr};
}

}  // namespace

std::wstring toWide(std::string_view text) {
    if (text.empty()) return {};
    std::wstring wide = decode(text, CP_UTF8, MB_ERR_INVALID_CHARS);
    return wide.empty() ? decode(text, CP_ACP, 0) : wide;
}

std::string toUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string utf8(WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

int formatTextList(std::span<char> buffer, const char* format, std::va_list arguments) {
    if (buffer.empty()) return 0;
    const int wanted = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    const int kept = std::clamp(wanted, 0, static_cast<int>(buffer.size()) - 1);
    buffer[kept] = '\0';
    return kept;
}

int formatText(std::span<char> buffer, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int length = formatTextList(buffer, format, arguments);
    va_end(arguments);
    return length;
}

std::string formatString(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    std::string text(std::max(length, 0), '\0');
    va_start(arguments, format);
    formatTextList({text.data(), text.size() + 1}, format, arguments);
    va_end(arguments);
    return text;
}

template <Number T> std::optional<T> parseLeadingNumber(std::string_view text) {
    return takeNumber<T>(text);
}

template <Number T> std::optional<T> parseNumber(std::string_view text) {
    const std::optional<T> number = takeNumber<T>(text);
    return text.empty() ? number : std::nullopt;
}

template <Number T> std::string toText(T value) {
    return printNumber(value);
}

#define VELK_INSTANTIATE_NUMBER(T)                                                                                     \
    template std::optional<T> parseLeadingNumber<T>(std::string_view);                                                 \
    template std::optional<T> parseNumber<T>(std::string_view);                                                        \
    template std::string toText<T>(T)

VELK_INSTANTIATE_NUMBER(int);
VELK_INSTANTIATE_NUMBER(unsigned);
VELK_INSTANTIATE_NUMBER(long);
VELK_INSTANTIATE_NUMBER(unsigned long);
VELK_INSTANTIATE_NUMBER(long long);
VELK_INSTANTIATE_NUMBER(unsigned long long);
VELK_INSTANTIATE_NUMBER(float);
VELK_INSTANTIATE_NUMBER(double);

std::uint64_t parseHex(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::uint64_t value = 0;
    for (const char c : text) {
        const std::size_t digit = kDigits.find(lowerCase(c));
        if (digit == kDigits.npos) break;
        value = value * kDigits.size() + digit;
    }
    return value;
}

std::string toFixed(double value, int decimals) {
    return printNumber(value, std::chars_format::fixed, std::min(decimals, kMaxPrecision));
}

std::string toSignificant(double value, int digits) {
    return printNumber(value, std::chars_format::general, std::min(digits, kMaxPrecision));
}

std::string toLower(std::string_view text) {
    return transformed(text, lowerCase);
}

std::string toUpper(std::string_view text) {
    return transformed(text, upperCase);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, lowerCase, lowerCase);
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == text.npos) return text.substr(text.size());
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    for (std::size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size()))
        result.append(text.substr(0, at)).append(to);
    result.append(text);
    return result;
}

std::string unescapeNewlines(std::string_view text) {
    return replaceAll(text, R"(\\n)", "\n");
}

std::string_view cutBetweenCharacters(std::string_view text, std::size_t limit) {
    const auto continuesCharacter = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    std::size_t length = std::min(text.size(), limit);
    while (length > 0 && length < text.size() && continuesCharacter(text[length])) --length;
    return text.substr(0, length);
}

std::string filterCharacters(std::string_view text) {
    std::string result(text);
    std::erase_if(result, [](char c) { return !isDigit(c) && lowerCase(c) == upperCase(c); });
    return result;
}

}  // namespace velk
