/*
 * Offers a single layout, stereo in and stereo out, and makes a plug-in that adds only a fixed ID
 * to the framework's class, passing host and module handle through.
 */
#include "support/TestPluginInfo.h"

#include "plugin/Plugin.h"

namespace velk::test {
namespace {

class PlainPlugin : public Plugin {
public:
    using Plugin::Plugin;
    std::uint32_t getUniqueID() const override { return 1; }
};

}  // namespace

std::vector<IOConfig> TestPluginInfo::getIOConfigs() const {
    return {IOConfig({PinKind::Stereo, 1}, {PinKind::Stereo, 1})};
}

std::unique_ptr<Plugin> TestPluginInfo::createPlugin(HostInterface* host, void* moduleHandle) const {
    return std::make_unique<PlainPlugin>(host, moduleHandle);
}

}  // namespace velk::test
