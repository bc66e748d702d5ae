/*
 * Builds the text reads on the virtual readBlock(), the one read a subclass has to supply.
 */
#include "storage/IOStream.h"

#include <cstring>

namespace velk {

std::string IOStream::readString() {
    std::string text;
    // A failed read ends the text just as a NUL does, so the result does not tell them apart.
    for (std::uint8_t byte = 0; readByte(byte) && byte != 0;) text += static_cast<char>(byte);
    return text;
}

bool IOStream::expect(std::string_view tag) {
    std::string found(tag.size(), '\0');
    return read(found.data(), found.size()) && std::strncmp(found.c_str(), std::string(tag).c_str(), tag.size()) == 0;
}

}  // namespace velk
