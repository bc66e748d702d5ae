#pragma once

#include <atomic>

namespace velk {

/// A lock-free atomic that can be copied, so that the class around it keeps its default copy constructor.
template <class T> class CopyableAtomic : public std::atomic<T> {
    static_assert(std::atomic<T>::is_always_lock_free);

public:
    using std::atomic<T>::atomic;
    using std::atomic<T>::operator=;

    CopyableAtomic(const CopyableAtomic& other) : std::atomic<T>(other.load()) {}
};

}  // namespace velk
