/*
 * Turns a file drop or a text drop into one SampleDrop; any other message gives nothing.
 */
#include "sampler/zones/SampleDrop.h"

#include "core/bus/WindowMessage.h"

#include <algorithm>
#include <limits>

namespace velk {

std::optional<SampleDrop> SampleDrop::from(const Message& message) {
    if (message.is(WindowCode::FileDropped)) return SampleDrop{File(*message.data.asPointer<const std::string>()), {}};

    const auto* drop = message.as<WindowMessage>(WindowCode::TextDropped);
    if (!drop) return std::nullopt;
    const auto& [path, start, length] = drop->dropRegion;
    // Keeps start + length within int: start 2147483000 leaves room for 647, so a length of 1000
    // ends at 2147483647.
    const int room = std::numeric_limits<int>::max() - std::max(start, 0);
    return SampleDrop{File(path), Region(start, start + std::clamp(length, 0, room))};
}

}  // namespace velk
