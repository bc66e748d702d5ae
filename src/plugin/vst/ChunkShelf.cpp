#include "plugin/vst/ChunkShelf.h"

#include <utility>
#include <windows.h>

namespace velk {

std::span<char> ChunkShelf::keep(std::string bytes) {
    constexpr std::size_t kMaxPlaces = 4;  // A host may start a new thread for every backup.

    const DWORD thread = GetCurrentThreadId();
    const std::scoped_lock lock(mutex_);
    places_.remove_if([thread](const Place& place) { return place.thread == thread; });
    if (places_.size() == kMaxPlaces) places_.pop_front();
    places_.push_back({thread, std::move(bytes)});
    return places_.back().bytes;
}

}  // namespace velk
