// The delay of the host's tests as a DLL of its own, which needs no installation: for the tests that start host.exe.
// Exports.def gives its entry the name "main", which the host looks for.

#include "host/DelayEffect.h"

extern "C" velk::vst::AEffect* VstPluginMain(velk::vst::audioMasterCallback host) {
    return host::test::DelayEffect::create(host);
}
