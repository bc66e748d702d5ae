#pragma once

#include "core/Win32Types.h"

#include <memory>

namespace velk {

struct HandleCloser {
    void operator()(HANDLE handle) const;
};

/// Owns a kernel object: a thread, a semaphore, a file.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

/// Takes over the result of a function that reports failure as INVALID_HANDLE_VALUE; empty in that case.
[[nodiscard]] UniqueHandle adoptFileHandle(HANDLE handle);

}  // namespace velk
