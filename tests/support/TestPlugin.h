#pragma once

#include "core/Mission.h"
#include "plugin/Plugin.h"

namespace velk::test {

/// The least that a product adds to the framework's plug-in.
class TestPlugin : public Plugin {
public:
    using Plugin::Plugin;
    ~TestPlugin() override { Mission::getInstance().signOut(*this); }

    void initialize() override {
        Plugin::initialize();
        Mission::getInstance().signIn(*this);
        markInitialized();
    }

    FourCC getUniqueID() const override { return fourCC("Test"); }
};

}  // namespace velk::test
