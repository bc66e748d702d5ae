#include "support/LockCounter.h"

#include <atomic>
#include <cstddef>
#include <string_view>
#include <windows.h>

namespace velk::test {
namespace {

std::atomic<DWORD> watchedThread = 0;
int count = 0;
decltype(&EnterCriticalSection) realEnter = nullptr;
decltype(&TryEnterCriticalSection) realTryEnter = nullptr;

void WINAPI countedEnter(CRITICAL_SECTION* section) {
    if (GetCurrentThreadId() == watchedThread) ++count;
    realEnter(section);
}

BOOL WINAPI countedTryEnter(CRITICAL_SECTION* section) {
    if (GetCurrentThreadId() == watchedThread) ++count;
    return realTryEnter(section);
}

template <class T> T* inProgram(std::size_t offset) {
    return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(GetModuleHandleW(nullptr)) + offset);
}

/// Points this program's import of a function elsewhere, for good.
template <class Function> void redirectImport(std::string_view name, Function*& original, Function* replacement) {
    const auto* headers = inProgram<IMAGE_NT_HEADERS>(inProgram<IMAGE_DOS_HEADER>(0)->e_lfanew);
    const auto& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library = inProgram<IMAGE_IMPORT_DESCRIPTOR>(imports.VirtualAddress); library->Name != 0; ++library) {
        auto* slot = inProgram<Function*>(library->FirstThunk);
        for (auto* entry = inProgram<IMAGE_THUNK_DATA>(library->OriginalFirstThunk); *slot; ++entry, ++slot) {
            if (IMAGE_SNAP_BY_ORDINAL(entry->u1.Ordinal)) continue;
            if (name != inProgram<IMAGE_IMPORT_BY_NAME>(entry->u1.AddressOfData)->Name) continue;
            DWORD protection = 0;
            VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
            original = *slot;
            *slot = replacement;
            VirtualProtect(slot, sizeof *slot, protection, &protection);
        }
    }
}

}  // namespace

LockCounter::LockCounter() {
    if (!realEnter) {
        redirectImport("EnterCriticalSection", realEnter, countedEnter);
        redirectImport("TryEnterCriticalSection", realTryEnter, countedTryEnter);
    }
    count = 0;
    watchedThread = GetCurrentThreadId();
}

LockCounter::~LockCounter() {
    watchedThread = 0;
}

int LockCounter::getCount() const {
    return count;
}

}  // namespace velk::test
