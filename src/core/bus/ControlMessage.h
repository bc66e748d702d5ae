#pragma once

#include "core/Point.h"
#include "core/Rect.h"
#include "core/bus/Message.h"

namespace velk {

/// News of a control: hovering, the start and end of a gesture, help, a menu command.
struct ControlMessage final : MessageOf<ControlMessage, ControlCode> {
    ControlMessage(Radio* from, Code event) : MessageOf(from, event, {}) {}
    ControlMessage(Radio* from, Code event, Point at, DataWord payload = {})
        : MessageOf(from, event, payload), point(at) {}
    ControlMessage(Radio* from, Code event, const Rect& area, DataWord payload = {})
        : MessageOf(from, event, payload), rect(area) {}

    Point point;
    Rect rect;
};

}  // namespace velk
