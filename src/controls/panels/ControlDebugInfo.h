#pragma once

#include "controls/panels/ControlContainer.h"

#include <map>
#include <memory>

namespace velk {

class CPUMeter;
class ControlCPUMeter;

enum class DebugMeter { Engine = 0, Editor = 1, Midi = 2, Usage = 3 };

/// Wraps a control, usually the whole editor, and shows CPU meters to the left of it.
class ControlDebugInfo : public ControlContainer {
public:
    /// Starts with the meters of the engine, the editor and MIDI.
    ControlDebugInfo(Editor* editor, std::unique_ptr<Control> target);
    ControlDebugInfo(const ControlDebugInfo& other);
    ControlDebugInfo& operator=(const ControlDebugInfo&) = delete;
    ~ControlDebugInfo() override = default;

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    void drawBackground(Canvas& canvas, const Rect& dirty) override;

    /// Adds a meter below the others.
    CPUMeter* createMeter(DebugMeter which);
    /// Null when there is none.
    [[nodiscard]] CPUMeter* getMeter(DebugMeter which) const;
    void pauseMeter(DebugMeter which);
    void resumeMeter(DebugMeter which);
    /// The meter stays in view, but can no longer be asked for.
    void removeMeter(DebugMeter which) { meters_.erase(which); }

private:
    std::map<DebugMeter, ControlCPUMeter*> meters_;  ///< Among the children.
};

}  // namespace velk
