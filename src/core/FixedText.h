#pragma once

#include "core/Text.h"

// formatText() for the two usual sizes of buffer, where the compiler checks that the buffer has that size.
namespace velk {

int formatText16(std::span<char, 16> buffer, const char* format, ...) VELK_PRINTF(2, 3);
int formatText256(std::span<char, 256> buffer, const char* format, ...) VELK_PRINTF(2, 3);

}  // namespace velk
