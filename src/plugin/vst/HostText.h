#pragma once

#include <cstddef>
#include <string_view>

namespace velk::vst {

/// Copies at most `limit` bytes of the text, never part of a character, and a NUL into a host's buffer.
/// False when there is no buffer.
bool copyToHost(std::string_view text, void* buffer, std::size_t limit);

}  // namespace velk::vst
