/*
 * Formats printf-style text into buffers of two fixed sizes, leaving the work to formatTextList().
 */
#include "core/FixedText.h"

namespace velk {

int formatText16(std::span<char, 16> buffer, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    // Kept in a variable because va_end has to run before the function returns.
    const int length = formatTextList(buffer, format, arguments);
    va_end(arguments);
    return length;
}

int formatText256(std::span<char, 256> buffer, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int length = formatTextList(buffer, format, arguments);
    va_end(arguments);
    return length;
}

}  // namespace velk
