#pragma once

#include "core/Win32Types.h"

namespace velk {

/// Keeps our DLL loaded, should the host free it while our code is still on a stack.
///
/// Code cannot unload itself and go on. So the hold outlasts this object, until the thread that destroys it next waits
/// alertably; if it never does, the DLL stays.
class [[nodiscard]] LibraryHold {
public:
    LibraryHold();
    LibraryHold(const LibraryHold&) = delete;
    LibraryHold& operator=(const LibraryHold&) = delete;
    ~LibraryHold();

private:
    HMODULE module_ = nullptr;
};

}  // namespace velk
