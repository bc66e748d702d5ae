#pragma once

#include "core/Win32Types.h"

#include <string>
#include <string_view>
#include <vector>

namespace velk::test {

/// The names of the DLLs that a loaded module imports from, in lower case, as its import directory lists them.
[[nodiscard]] std::vector<std::string> getImportedLibraries(HMODULE module);

/// Points a module's import of a function elsewhere, for as long as it is loaded. `original` gets the old target first.
void redirectImport(HMODULE module, std::string_view name, void** original, void* replacement);

template <class Function>
void redirectImport(HMODULE module, std::string_view name, Function*& original, Function* replacement) {
    redirectImport(module, name, reinterpret_cast<void**>(&original), reinterpret_cast<void*>(replacement));
}

}  // namespace velk::test
