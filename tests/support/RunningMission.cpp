/*
 * Restarts the shared mission with the given product description, and turns on crash reports once
 * it runs.
 */
#include "support/RunningMission.h"

#include "support/CrashReport.h"

#include <stdexcept>

namespace velk::test {

RunningMission::RunningMission(std::unique_ptr<PluginInfo> info) {
    Mission& mission = Mission::getInstance();
    mission.stop();
    Mission::setPluginInfo(std::move(info));
    mission.start();
    if (!mission.isStarted()) {
        // A constructor that throws gets no destructor call, so it stops the mission itself.
        mission.stop();
        throw std::runtime_error("the mission did not start");
    }
    reportCrashes();
}

}  // namespace velk::test
