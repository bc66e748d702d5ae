/*
 * Gives adapter tests a fixture that runs the plug-in inside the test program. A test calls open,
 * which replaces the current instance, and then reaches the adapter and plug-in behind it.
 */
#pragma once

#include "plugin/GainTest.h"
#include "plugin/vst/Blocks.h"
#include "plugin/vst/VSTPlugin.h"

namespace velk::test {

/// An entry point that makes the adapter in this program, where a test can look inside it.
inline vst::AEffect* createAdapter(vst::audioMasterCallback host) {
    return (new VSTPlugin(nullptr, host, makeLayout(PinKind::Stereo, PinKind::Stereo)))->getAeffect();
}

inline VSTPlugin& getAdapter(const host::Instance& instance) {
    // The stored pointer is read as the base class first, and only then narrowed to the adapter.
    return static_cast<VSTPlugin&>(*static_cast<vst::AudioEffect*>(instance.getEffect().object));
}

template <class Info> class AdapterTestOf : public MissionTestOf<Info> {
protected:
    AdapterTestOf() { installGainProduct(this->installation); }

    host::Instance& open(host::Setup setup = {}) {
        instance.reset();
        return instance.emplace(createAdapter, std::move(setup));
    }

    // Needs an open instance, because the optional is dereferenced unchecked.
    VSTPlugin& adapter() const { return getAdapter(*instance); }
    Plugin& plugin() const { return *adapter().getPlugin(); }

    std::optional<host::Instance> instance;
};

using AdapterTest = AdapterTestOf<GainInfo>;

}  // namespace velk::test
