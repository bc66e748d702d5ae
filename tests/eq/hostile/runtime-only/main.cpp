// A DLL of the C++ runtime alone, built as the plug-in is, whose entry makes one object on first use as the plug-in's
// entry does. What it leaves in a process each time it is loaded and unloaded is the runtime's, not the plug-in's.

#include <string>

namespace {

const std::string& getName() {
    static const std::string name = "the runtime alone";
    return name;
}

}  // namespace

extern "C" __declspec(dllexport) void* VstPluginMain(void* /*host*/) {
    static_cast<void>(getName());
    return nullptr;
}
