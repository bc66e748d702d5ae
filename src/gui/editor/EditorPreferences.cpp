/*
 * Loads the editor's choices from the user's preferences and writes changes back. Loading starts
 * from the defaults in the struct and replaces just those for which a usable value is stored.
 */
#include "gui/editor/EditorPreferences.h"

#include "core/Keys.h"
#include "core/Log.h"
#include "core/Mission.h"

namespace velk {
namespace {

constexpr const char* kShowEditor = "ShowEditor";
constexpr const char* kRedrawRate = "EditorRedrawRate";
constexpr const char* kKnobMode = "KnobMode";

// A missing value and one out of range both come back empty, but only the latter is logged. Both
// bounds are allowed.
std::optional<int> readInRange(const char* name, int lowest, int highest) {
    const std::optional<int> value = Mission::getUserPreferences().getInt(name);
    if (!value || (lowest <= *value && *value <= highest)) return value;
    logLine(LogLevel::Error, "ignoring the preference %s: %d is not in %d..%d", name, *value, lowest, highest);
    return std::nullopt;
}

}  // namespace

EditorPreferences EditorPreferences::load() {
    constexpr int kMaxRedrawRate = 1000;  // A period of one millisecond.
    const Preferences& stored = Mission::getUserPreferences();
    EditorPreferences result;
    result.showEditor = stored.getBool(kShowEditor).value_or(result.showEditor);
    // The lower bound of 1 keeps getRedrawPeriod from dividing by zero. The default of 12 gives
    // 1000 / 12 = 83 ms.
    result.redrawRate = readInRange(kRedrawRate, 1, kMaxRedrawRate).value_or(result.redrawRate);
    result.showCPUMeters = stored.getBool(Key::ShowCPUMeters).value_or(result.showCPUMeters);
    result.showTooltips = stored.getBool(Key::ShowTooltips).value_or(result.showTooltips);
    // The bound must stay the last enumerator, so that the cast yields a named mode.
    if (const auto mode = readInRange(kKnobMode, 0, static_cast<int>(KnobMode::CircularRelative)))
        result.knobMode = static_cast<KnobMode>(*mode);
    return result;
}

void EditorPreferences::storeShowTooltips(bool show) {
    showTooltips = show;
    Mission::getUserPreferences().setBool(Key::ShowTooltips, show);
}

void EditorPreferences::storeKnobMode(KnobMode mode) {
    knobMode = mode;
    Mission::getUserPreferences().setInt(kKnobMode, static_cast<int>(mode));
}

}  // namespace velk
