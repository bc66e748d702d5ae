#include "gui/WindowClass.h"

#include <windows.h>

#include <mutex>
#include <set>
#include <utility>

namespace velk {
namespace {

// The system only counts windows. It would let one thread take away the class that another is just about to use.
std::mutex usersMutex;
std::multiset<std::wstring> users;  ///< A class's name, once for each object that stands for it.

}  // namespace

WindowClass::WindowClass(std::wstring name, WNDCLASSW description) : name_(std::move(name)) {
    const std::scoped_lock lock(usersMutex);
    users.insert(name_);
    if (isRegistered(name_)) return;
    description.lpszClassName = name_.c_str();
    description.hInstance = getInstance();
    RegisterClassW(&description);
}

WindowClass::~WindowClass() {
    const std::scoped_lock lock(usersMutex);
    users.erase(users.find(name_));
    if (!users.contains(name_)) UnregisterClassW(name_.c_str(), getInstance());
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
