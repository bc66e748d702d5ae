#pragma once

#include "params/Settings.h"
#include "plugin/Module.h"
#include "support/MissionTest.h"
#include "support/TestHost.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velk::test {

/// A whole Settings.xml around the elements of some parameters and sections.
inline std::string makeSettings(std::string_view parameters) {
    return R"(<dict><file-format value="0.7"/><parameters>)" + std::string(parameters) + "</parameters></dict>";
}

/// A started mission for the product that `Info` describes, and one plug-in of it in this program:
///
///     startPlugin(R"(<Gain class="ParameterValue" type="float" name="Gain" scope="module"/>)");
///     parameter("Gain").setNormalized(1.0f, Source::Editor);
///
/// For an editor, write Controls.xml with installation.writeResource() and call host->createEditor().
template <class Info> class PluginTestOf : public MissionTestOf<Info> {
protected:
    /// Ends the plug-in before it, if there is one.
    Plugin& startPlugin(std::string_view parameters) {
        this->installation.writeResource("Settings.xml", makeSettings(parameters));
        return restartPlugin();
    }

    /// From whatever Settings.xml the installation has.
    Plugin& restartPlugin() {
        host.reset();
        host = std::make_unique<TestHost>();
        return plugin();
    }

    Plugin& plugin() const { return *host->getPlugin(); }
    Module* module() const { return plugin().getFirstModule(); }
    Settings& settings() const { return *module()->getSettings(); }

    /// Throws when there is none of that name and class.
    template <class Class = Parameter> Class& parameter(std::string_view name, int cloneIndex = 0) const {
        Class* found = settings().template find<Class>(name, cloneIndex);
        if (found == nullptr) throw std::out_of_range("no such parameter: " + std::string(name));
        return *found;
    }

    std::unique_ptr<TestHost> host;
};

using PluginTest = PluginTestOf<TestPluginInfo>;

}  // namespace velk::test
