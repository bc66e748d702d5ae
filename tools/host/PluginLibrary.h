#pragma once

#include "core/Win32Types.h"
#include "plugin/vst/BinaryInterface.h"

#include <memory>
#include <string>

/// A small VST 2.4 host for the demo, the end-to-end tests and the benchmarks. It knows a plug-in only through the
/// binary interface. What goes wrong is thrown as a std::runtime_error whose text is one line fit to show.
namespace host {

namespace vst = velk::vst;

/// A plug-in's DLL, loaded for as long as this object lives. Close its instances first.
class PluginLibrary {
public:
    explicit PluginLibrary(const std::string& path);

    /// Throws when there is no such export.
    [[nodiscard]] vst::EntryFunction getEntry(const char* name = "main") const;
    [[nodiscard]] HMODULE getModule() const { return module_.get(); }

private:
    struct Unloader {
        void operator()(HMODULE module) const;
    };

    std::unique_ptr<HINSTANCE__, Unloader> module_;
};

}  // namespace host
