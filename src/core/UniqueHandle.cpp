#include "core/UniqueHandle.h"

#include <windows.h>

namespace velk {

void HandleCloser::operator()(HANDLE handle) const {
    CloseHandle(handle);
}

UniqueHandle adoptFileHandle(HANDLE handle) {
    return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace velk
