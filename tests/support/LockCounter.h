#pragma once

namespace velk::test {

/// Counts how often the constructing thread enters or tries a critical section while it lives, by standing between
/// this program and the system's two functions. It does not see into DLLs. One at a time.
class LockCounter {
public:
    LockCounter();
    ~LockCounter();
    LockCounter(const LockCounter&) = delete;
    LockCounter& operator=(const LockCounter&) = delete;

    [[nodiscard]] int getCount() const;
};

}  // namespace velk::test
