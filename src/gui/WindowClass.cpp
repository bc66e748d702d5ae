#include "gui/WindowClass.h"

#include <windows.h>

#include <utility>

namespace velk {

WindowClass::WindowClass(std::wstring name, WNDCLASSW description) : name_(std::move(name)) {
    if (isRegistered(name_)) return;
    description.lpszClassName = name_.c_str();
    description.hInstance = getInstance();
    RegisterClassW(&description);
}

WindowClass::~WindowClass() {
    // The system does the counting: it refuses while a window of the class exists.
    UnregisterClassW(name_.c_str(), getInstance());
}

bool WindowClass::isRegistered(const std::wstring& name) {
    WNDCLASSW description;
    return GetClassInfoW(getInstance(), name.c_str(), &description);
}

HINSTANCE WindowClass::getInstance() {
    static constexpr wchar_t kInsideThisModule = 0;
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       &kInsideThisModule, &module);
    return module;
}

}  // namespace velk
