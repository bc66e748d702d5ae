#pragma once

#include "params/presets/Program.h"

#include <span>
#include <string>
#include <vector>

namespace velk {

class Dictionary;

/// A "program" element of a preset or bank document, taken apart. It belongs to no plug-in, so the slow half of saving
/// and restoring needs no lock, and a document can be read and refused before anything has changed.
struct StoredPreset {
    std::string id;
    std::string name;  ///< "category/name", or the name alone.
    std::vector<StoredValues> modules;

    [[nodiscard]] static StoredPreset read(const Dictionary& program);
    void write(Dictionary& program) const;

    /// The children of a document's "programs" element; empty when it has none.
    [[nodiscard]] static std::vector<StoredPreset> readAll(const Dictionary& document);
    /// Adds the "programs" element.
    static void writeAll(Dictionary& document, std::span<const StoredPreset> presets);
};

}  // namespace velk
