#pragma once

#include "core/Win32Types.h"

#include <string_view>

namespace velk::test {

/// Points a module's import of a function elsewhere, for as long as it is loaded. `original` gets the old target first.
void redirectImport(HMODULE module, std::string_view name, void** original, void* replacement);

template <class Function>
void redirectImport(HMODULE module, std::string_view name, Function*& original, Function* replacement) {
    redirectImport(module, name, reinterpret_cast<void**>(&original), reinterpret_cast<void*>(replacement));
}

}  // namespace velk::test
