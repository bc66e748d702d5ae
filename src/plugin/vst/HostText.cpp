#include "plugin/vst/HostText.h"

#include <algorithm>

namespace velk::vst {
namespace {

bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

bool copyToHost(std::string_view text, void* buffer, std::size_t limit) {
    if (!buffer) return false;
    std::size_t length = std::min(text.size(), limit);
    while (length > 0 && length < text.size() && continuesCharacter(text[length])) --length;
    *std::copy_n(text.data(), length, static_cast<char*>(buffer)) = '\0';
    return true;
}

}  // namespace velk::vst
