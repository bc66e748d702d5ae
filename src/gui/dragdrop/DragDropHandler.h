#pragma once

#include "core/Point.h"
#include "core/bus/Radio.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velk {

class Dictionary;

/// Turns dropped items into window messages to itself. [editor thread]
class DragDropHandler : public Radio {
public:
    using Radio::Radio;

    /// A description of a sample or of a host's audio region becomes a `TextDropped` message with its region; other
    /// text is ignored. False for a dictionary that is not a host's.
    virtual bool dropText(std::string_view text, Point point);
    /// Becomes a `FileDropped` message whose data points to the path, a `const std::string`.
    virtual bool dropFile(const std::string& path, Point point);

private:
    void dropSample(const Dictionary& dropped, Point point);
    void dropHostRegion(const Dictionary& region, Point point);
    void dropRegion(std::string path, int start, std::int64_t end, Point point);
};

}  // namespace velk
