#pragma once

#include "eq/PluginInfo.h"

namespace ZVK::test {

/// Spares each test the second that measuring the clock takes.
struct QuickInfo : PluginInfo {
    std::string getSystemInfo() const override { return {}; }
};

}  // namespace ZVK::test
