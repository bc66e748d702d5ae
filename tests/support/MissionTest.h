#pragma once

#include "support/Dialogs.h"
#include "support/Installation.h"
#include "support/RunningMission.h"

#include <gtest/gtest.h>

namespace velk::test {

/// A fresh installation with the mission started in it, for the product that `Info` describes.
/// To prepare preferences or resources before the start, use Installation and RunningMission directly.
template <class Info> class MissionTestOf : public testing::Test {
protected:
    Installation installation;
    Dialogs dialogs;
    RunningMission mission{std::make_unique<Info>()};
};

using MissionTest = MissionTestOf<TestPluginInfo>;

}  // namespace velk::test
