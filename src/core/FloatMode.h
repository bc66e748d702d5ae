#pragma once

#include <cstdint>
#include <xmmintrin.h>

namespace velk {

/// Until the end of the scope the thread flushes denormals to zero, rounds to nearest and raises no floating-point
/// exception, whatever its host has set. Then the host's settings are back.
///
/// That goes for the x87 unit too, on which the C library computes its logarithms and powers.
class [[nodiscard]] FloatMode {
public:
    FloatMode() {
        asm volatile("fnstcw %0" : "=m"(hostControlWord_));
        setControlWord(kControlWord);
        _mm_setcsr(_MM_MASK_MASK | _MM_FLUSH_ZERO_ON | kDenormalsAreZero);
    }
    FloatMode(const FloatMode&) = delete;
    FloatMode& operator=(const FloatMode&) = delete;
    ~FloatMode() {
        _mm_setcsr(hostMode_);
        setControlWord(hostControlWord_);
    }

private:
    static constexpr unsigned kDenormalsAreZero = 0x40;
    static constexpr std::uint16_t kControlWord = 0x37F;  ///< All exceptions masked, full precision, to nearest.

    /// An exception that was noted while it was masked would be raised as soon as it no longer is, so those go first.
    static void setControlWord(std::uint16_t word) { asm volatile("fnclex; fldcw %0" : : "m"(word) : "memory"); }

    unsigned hostMode_ = _mm_getcsr();
    std::uint16_t hostControlWord_ = 0;
};

}  // namespace velk
