#include "host/PluginLibrary.h"

#include "core/Text.h"

#include <bit>
#include <stdexcept>

#include <windows.h>

namespace host {

PluginLibrary::PluginLibrary(const std::string& path)
    : module_(LoadLibraryW(velk::toWide(velk::replaceAll(path, "/", "\\")).c_str())) {
    if (module_) return;
    const auto error = GetLastError();
    throw std::runtime_error("cannot load the plug-in " + path + " (error " + std::to_string(error) + ")");
}

vst::EntryFunction PluginLibrary::getEntry(const char* name) const {
    const auto entry = GetProcAddress(module_.get(), name);
    if (!entry) throw std::runtime_error(std::string("the plug-in does not export ") + name);
    return std::bit_cast<vst::EntryFunction>(entry);
}

void PluginLibrary::Unloader::operator()(HMODULE module) const {
    FreeLibrary(module);
}

}  // namespace host
