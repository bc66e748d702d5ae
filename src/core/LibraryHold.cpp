/*
 * Raises the reference count of the module that contains this code, found by an address inside it,
 * and queues FreeLibrary as the APC that lowers it.
 */
#include "core/LibraryHold.h"

#include <bit>
#include <windows.h>

namespace velk {

LibraryHold::LibraryHold() {
    static constexpr wchar_t kInsideThisModule = 0;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, &kInsideThisModule, &module_);
}

LibraryHold::~LibraryHold() {
    QueueUserAPC(std::bit_cast<PAPCFUNC>(&FreeLibrary), GetCurrentThread(), std::bit_cast<ULONG_PTR>(module_));
}

}  // namespace velk
