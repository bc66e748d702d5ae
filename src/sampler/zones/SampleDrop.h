#pragma once

#include "sampler/Region.h"
#include "storage/File.h"

#include <optional>

namespace velk {

class Message;

/// What either kind of drop says about a sample.
struct SampleDrop {
    /// Nothing for any other message.
    [[nodiscard]] static std::optional<SampleDrop> from(const Message& message);

    File file;
    Region region;  ///< From 0 to 0 when the drop names only a file.
};

}  // namespace velk
