#pragma once

#include "core/bus/Message.h"

namespace velk {

/// Deferred work, or news of the host.
struct SystemMessage final : MessageOf<SystemMessage, SystemCode> {
    SystemMessage(Radio* from, Code event, DataWord payload = {}) : MessageOf(from, event, payload) {}
};

}  // namespace velk
