#pragma once

#include <map>
#include <string>

namespace velk::test {

/// How many handles of each kind ("Event", "Thread", "Key"...) the calling process holds, by asking the system about
/// every handle value in turn. The system's own count of handles is not to be relied on under Wine.
[[nodiscard]] std::map<std::string, int> countHandles();

/// How many slots of the threads' storage the process could still take.
[[nodiscard]] int countFreeThreadSlots();

/// The kinds of which `after` holds more than `before`, and how many more.
[[nodiscard]] std::map<std::string, int> countGrowth(const std::map<std::string, int>& before,
                                                     const std::map<std::string, int>& after);

}  // namespace velk::test
