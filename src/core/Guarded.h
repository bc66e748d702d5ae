#pragma once

#include "core/FloatMode.h"
#include "core/Log.h"

#include <exception>

namespace velk {

/// Runs `action` where an exception must go no further: in a callback of the system or the host, or in a destructor.
/// Logs what was thrown under the name `activity` and answers whether the action completed.
/// The action runs in our own floating-point mode, and the caller gets its own back.
template <class Action> bool runGuarded(const char* activity, Action&& action) noexcept {
    const FloatMode floatMode;
    try {
        action();
        return true;
    } catch (const std::exception& exception) {
        logLine(LogLevel::Error, "%s failed: %s", activity, exception.what());
    } catch (...) {
        logLine(LogLevel::Error, "%s failed", activity);
    }
    return false;
}

}  // namespace velk
