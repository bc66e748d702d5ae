#pragma once

#include "core/Mission.h"
#include "support/TestPluginInfo.h"

#include <memory>

namespace velk::test {

/// Keeps this program's mission started, in the current Installation. Throws when it does not start.
class RunningMission {
public:
    explicit RunningMission(std::unique_ptr<PluginInfo> info = std::make_unique<TestPluginInfo>());
    ~RunningMission() { Mission::getInstance().stop(); }
    RunningMission(const RunningMission&) = delete;
    RunningMission& operator=(const RunningMission&) = delete;
};

}  // namespace velk::test
