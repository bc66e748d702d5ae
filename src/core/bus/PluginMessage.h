#pragma once

#include "core/bus/Message.h"

#include <string>

namespace velk {

/// News of a plug-in's programs or of one of its effects.
struct PluginMessage final : MessageOf<PluginMessage, PluginCode> {
    PluginMessage(Radio* from, Code event, DataWord payload = {}) : MessageOf(from, event, payload) {}

    std::string text;
};

}  // namespace velk
