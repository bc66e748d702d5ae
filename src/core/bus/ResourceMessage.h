#pragma once

#include "core/bus/Message.h"

#include <string>
#include <string_view>

namespace velk {

/// News of the process-wide resources.
struct ResourceMessage final : MessageOf<ResourceMessage, ResourceCode> {
    ResourceMessage(Radio* from, Code event, std::string_view resourceName, DataWord payload = {})
        : MessageOf(from, event, payload), name(resourceName) {}

    std::string name;  ///< The id of the sample or skin.
};

}  // namespace velk
