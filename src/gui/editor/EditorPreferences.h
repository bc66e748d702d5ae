#pragma once

namespace velk {

/// How a drag turns a knob.
enum class KnobMode { Linear = 0, Circular = 1, CircularRelative = 2 };

/// The user's choices for the editor, as they stood when it was made.
struct EditorPreferences {
    /// A stored value that makes no sense is logged and left at its default.
    [[nodiscard]] static EditorPreferences load();

    // These change the stored preference too.
    void storeShowTooltips(bool show);
    void storeKnobMode(KnobMode mode);

    [[nodiscard]] int getRedrawPeriod() const { return 1000 / redrawRate; }  ///< ms

    bool showEditor = true;
    int redrawRate = 12;  ///< Refreshes of the meters and the spectrum per second.
    bool showCPUMeters = false;
    bool showTooltips = true;
    KnobMode knobMode = KnobMode::Linear;
};

}  // namespace velk
