#pragma once

#include "host/Audio.h"

#include <string>

namespace host {

/// Reads integer samples of 8 to 32 bits and floating-point ones of 32 or 64. Throws for anything else.
[[nodiscard]] Audio readWav(const std::string& path);
/// Writes 32-bit floats, so that nothing is clipped or rounded. Throws when it cannot.
void writeWav(const std::string& path, const Audio& audio);

}  // namespace host
