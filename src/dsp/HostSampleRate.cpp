/*
 * Asks the plug-in that the radio belongs to, and answers nullopt without one.
 */
#include "dsp/HostSampleRate.h"

#include "plugin/Plugin.h"

namespace velk {

std::optional<int> findHostSampleRate(const Radio& radio) {
    const Plugin* plugin = radio.getPlugin();
    if (!plugin) return std::nullopt;
    return plugin->getSampleRate();
}

}  // namespace velk
