#pragma once

#include "host/Audio.h"

#include <cstddef>
#include <string>

namespace host {

/// Reads integer samples of 8 to 32 bits and floating-point ones of 32 or 64. Throws for anything else.
/// A file that was cut short gives the frames that it holds. Where given, `promisedFrames` receives those that its
/// header promises, which are then more; a header that leaves the length open, as a stream's may, promises what is
/// there.
[[nodiscard]] Audio readWav(const std::string& path, std::size_t* promisedFrames = nullptr);
/// Writes 32-bit floats, so that nothing is clipped or rounded, into PATH.partial and then puts that in place. Throws
/// when it cannot.
void writeWav(const std::string& path, const Audio& audio);

}  // namespace host
