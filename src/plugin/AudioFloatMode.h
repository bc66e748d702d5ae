#pragma once

#include <xmmintrin.h>

namespace velk {

/// Until the end of the scope the thread flushes denormals to zero, rounds to nearest and raises no floating-point
/// exception, whatever its host has set. Then the host's settings are back.
class [[nodiscard]] AudioFloatMode {
public:
    AudioFloatMode() { _mm_setcsr(_MM_MASK_MASK | _MM_FLUSH_ZERO_ON | kDenormalsAreZero); }
    AudioFloatMode(const AudioFloatMode&) = delete;
    AudioFloatMode& operator=(const AudioFloatMode&) = delete;
    ~AudioFloatMode() { _mm_setcsr(hostMode_); }

private:
    static constexpr unsigned kDenormalsAreZero = 0x40;

    unsigned hostMode_ = _mm_getcsr();
};

}  // namespace velk
