#pragma once

#include <cstdint>

namespace velk {

/// Four characters in 32 bits, the first in the most significant byte.
using FourCC = std::uint32_t;

consteval FourCC fourCC(const char (&text)[5]) {
    FourCC code = 0;
    for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<unsigned char>(text[i]);
    return code;
}

}  // namespace velk
