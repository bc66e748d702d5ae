/*
 * Converts in nested steps: a document into presets, a preset into its modules, and a module into
 * values through Program's static helpers. A module is known by its position alone, so the order
 * of the list must be kept.
 */
#include "params/presets/StoredPreset.h"

#include "storage/Dictionary.h"

namespace velk {
namespace {

constexpr std::string_view kPrograms = "programs";
constexpr std::string_view kModules = "modules";
constexpr std::string_view kId = "id";
constexpr std::string_view kName = "name";

}  // namespace

StoredPreset StoredPreset::read(const Dictionary& program) {
    StoredPreset preset{program.getString(kId), program.getString(kName), {}};
    // A module without values adds a null, so that those after it keep their positions.
    for (const auto& module : program.getArrayItems(kModules)) preset.modules.push_back(Program::readValues(*module));
    return preset;
}

void StoredPreset::write(Dictionary& program) const {
    program.setString(kId, id);
    program.setString(kName, name);
    const auto list = program.addArray(kModules);
    // A null still gets its "module" element, empty: A, null, C is written as three elements and
    // read back the same.
    for (const StoredValues& values : modules) Program::writeValues(*list->addDictionary("module"), values);
}

std::vector<StoredPreset> StoredPreset::readAll(const Dictionary& document) {
    std::vector<StoredPreset> presets;
    for (const auto& program : document.getArrayItems(kPrograms)) presets.push_back(read(*program));
    return presets;
}

void StoredPreset::writeAll(Dictionary& document, std::span<const StoredPreset> presets) {
    const auto list = document.addArray(kPrograms);
    for (const StoredPreset& preset : presets) preset.write(*list->addDictionary("program"));
}

}  // namespace velk
