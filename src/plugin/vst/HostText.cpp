/*
 * Cuts a text to the limit and terminates it, so a limit of 24 needs 25 bytes of room.
 */
#include "plugin/vst/HostText.h"

#include "core/Text.h"

#include <algorithm>

namespace velk::vst {

bool copyToHost(std::string_view text, void* buffer, std::size_t limit) {
    if (!buffer) return false;
    const std::string_view kept = cutBetweenCharacters(text, limit);
    *std::ranges::copy(kept, static_cast<char*>(buffer)).out = '\0';
    return true;
}

}  // namespace velk::vst
