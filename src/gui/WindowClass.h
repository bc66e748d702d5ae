#pragma once

#include "core/Win32Types.h"

#include <string>

struct tagWNDCLASSW;

namespace velk {

/// Keeps a window class of this module registered. The class goes with its last user, since its window procedure
/// must not outlive the module's code. Destroy the windows first.
class WindowClass {
public:
    /// The name and the instance of `description` are filled in here.
    WindowClass(std::wstring name, tagWNDCLASSW description);
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;
    ~WindowClass();

    [[nodiscard]] static bool isRegistered(const std::wstring& name);
    [[nodiscard]] static HINSTANCE getInstance();
    [[nodiscard]] const std::wstring& getName() const { return name_; }

private:
    std::wstring name_;
};

}  // namespace velk
