#pragma once

#include <list>
#include <mutex>
#include <span>
#include <string>

namespace velk {

/// Keeps saved state while the host copies it. Each thread has a place of its own, because a host's automatic backup
/// may ask while another of its threads is still reading. [any thread]
class ChunkShelf {
public:
    /// The bytes stay until this thread's next call, or until many other threads have called.
    [[nodiscard]] std::span<char> keep(std::string bytes);

private:
    struct Place {
        unsigned long thread;
        std::string bytes;
    };

    std::mutex mutex_;
    std::list<Place> places_;  ///< Oldest first.
};

}  // namespace velk
