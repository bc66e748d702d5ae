#pragma once

#include "core/SharedObjectPtr.h"

#include <string>
#include <vector>

namespace velk {

class File;
class Module;
class Sample;

struct SamplePackItem {
    SharedObjectPtr<Sample> sample;
    std::string name;
};

/// Reads a file that holds many WAV files: "Quorl.pack" and one spare byte, then for each a name ending in NUL, a
/// 32-bit length and its bytes. Skips entries that do not load, and stops at an empty name or an entry that is cut off.
[[nodiscard]] std::vector<SamplePackItem> loadSamplePack(File file, Module* owner);

}  // namespace velk
