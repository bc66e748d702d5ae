// The ways into the DLL. Exports.def gives VstPluginMain its second name, "main".

#include "core/Guarded.h"
#include "core/Mission.h"
#include "plugin/PluginInfo.h"
#include "plugin/vst/VSTPlugin.h"

#include <mutex>

#include <windows.h>

namespace velk {
namespace {

constinit HINSTANCE moduleHandle = nullptr;

bool startMission() {
    static std::recursive_mutex mutex;  // A message box runs the host's message loop, which may come here again.
    const std::scoped_lock lock(mutex);
    if (!Mission::hasPluginInfo()) Mission::setPluginInfo(createPluginInfo());
    Mission::getInstance().start();
    return Mission::getInstance().isStarted();
}

vst::AEffect* createInstance(vst::audioMasterCallback host) {
    const bool isVst2Host = host && host(nullptr, vst::HostOpcode::Version, 0, 0, nullptr, 0.0f) != 0;
    if (!isVst2Host || !startMission()) return nullptr;
    const IOConfig stereo(IOPinConfig(PinKind::Stereo, 1), IOPinConfig(PinKind::Stereo, 1));
    // From here on the host owns the instance.
    return std::make_unique<VSTPlugin>(moduleHandle, host, stereo).release()->getAeffect();
}

}  // namespace
}  // namespace velk

/// Runs under the loader's lock, for every thread of the host, so all real work waits for VstPluginMain().
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) velk::moduleHandle = module;
    return TRUE;
}

/// A new instance, or null. A damaged installation has been reported to the user by then.
extern "C" velk::vst::AEffect* VstPluginMain(velk::vst::audioMasterCallback host) {
    velk::vst::AEffect* effect = nullptr;
    velk::runGuarded("creating the plug-in", [&] { effect = velk::createInstance(host); });
    return effect;
}
