#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace velk {

/// A re-entrant lock. A copy is a new, independent lock, so that a class which holds one stays copyable.
class CriticalSection {
public:
    CriticalSection();
    CriticalSection(const CriticalSection&) : CriticalSection() {}
    CriticalSection& operator=(const CriticalSection&) { return *this; }
    ~CriticalSection();

    void enter();
    [[nodiscard]] bool tryEnter();
    void leave();

    /// Runs `action` on the calling thread as soon as that thread no longer holds the lock, which may be at once.
    /// For what must not happen under a lock that callers further up may hold: calling the host, showing a box.
    void defer(std::function<void()> action);

private:
    alignas(void*) std::byte native_[4 * sizeof(void*) + 8];  ///< The system's CRITICAL_SECTION.
    int depth_ = 0;
    std::vector<std::function<void()>> deferred_;
};

/// Holds a lock until the end of the scope.
class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(CriticalSection& lock) : lock_(lock) { lock_.enter(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    ~ScopedLock() { lock_.leave(); }

private:
    CriticalSection& lock_;
};

/// Holds a lock until the end of the scope if it was free; converts to whether it was.
class [[nodiscard]] ScopedTryLock {
public:
    explicit ScopedTryLock(CriticalSection& lock) : lock_(lock.tryEnter() ? &lock : nullptr) {}
    ScopedTryLock(const ScopedTryLock&) = delete;
    ScopedTryLock& operator=(const ScopedTryLock&) = delete;
    ~ScopedTryLock() {
        if (lock_) lock_->leave();
    }

    explicit operator bool() const { return lock_ != nullptr; }

private:
    CriticalSection* lock_;
};

}  // namespace velk
