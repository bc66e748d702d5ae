/*
 * Walks the import tables of a loaded module, to list the libraries it names or to replace the
 * address of a function it imports. Positions in these tables are offsets from the module's base,
 * which at() turns into pointers. The list of libraries ends at an entry whose Name is 0.
 */
#include "support/Imports.h"

#include "core/Text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <windows.h>

namespace velk::test {
namespace {

template <class T> T* at(HMODULE module, std::size_t offset) {
    return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(module) + offset);
}

IMAGE_IMPORT_DESCRIPTOR* getImportDirectory(HMODULE module) {
    const auto* headers = at<IMAGE_NT_HEADERS>(module, at<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
    const auto& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    return at<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress);
}

}  // namespace

std::vector<std::string> getImportedLibraries(HMODULE module) {
    std::vector<std::string> names;
    for (const auto* library = getImportDirectory(module); library->Name != 0; ++library)
        names.push_back(toLower(at<const char>(module, library->Name)));
    return names;
}

void redirectImport(HMODULE module, std::string_view name, void** original, void* replacement) {
    for (auto* library = getImportDirectory(module); library->Name != 0; ++library) {
        // The linker need not align these two tables, so their entries are copied.
        for (std::size_t offset = 0;; offset += sizeof(void*)) {
            std::uintptr_t entry = 0;
            std::memcpy(&entry, at<std::byte>(module, library->OriginalFirstThunk + offset), sizeof entry);
            if (entry == 0) break;
            // An import by ordinal has no name, and its entry is no offset, so this has to be
            // tested first.
            if (IMAGE_SNAP_BY_ORDINAL(entry) || name != at<IMAGE_IMPORT_BY_NAME>(module, entry)->Name) continue;

            // The two tables run in parallel: the name at one offset belongs to the address at the
            // same offset here.
            auto* slot = at<std::byte>(module, library->FirstThunk + offset);
            DWORD protection = 0;
            // The page may be read-only once the module is loaded; its protection is put back
            // below.
            VirtualProtect(slot, sizeof replacement, PAGE_READWRITE, &protection);
            // Saved before the slot changes, so the replacement can call the original from its
            // first call on. Without a match, `original` is left untouched.
            std::memcpy(original, slot, sizeof replacement);
            std::memcpy(slot, &replacement, sizeof replacement);
            VirtualProtect(slot, sizeof replacement, protection, &protection);
        }
    }
}

}  // namespace velk::test
