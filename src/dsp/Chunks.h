#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

namespace velk {

/// Calls `step(in, out)` for consecutive pieces of at most `limit` samples, so that fixed buffers serve blocks of any
/// length. `out` decides the length; `in` is at least as long.
template <class T, class Step>
void forEachChunk(std::span<const T> in, std::span<T> out, std::size_t limit, Step step) {
    for (std::size_t done = 0; done < out.size(); done += limit) {
        const std::size_t count = std::min(limit, out.size() - done);
        step(in.subspan(done, count), out.subspan(done, count));
    }
}

/// Copies as many samples as `out` holds, unless the two are the same buffer.
inline void passThrough(std::span<const float> in, std::span<float> out) {
    if (in.data() != out.data()) std::copy_n(in.data(), out.size(), out.data());
}

}  // namespace velk
