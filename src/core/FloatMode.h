#pragma once

#include <cstdint>
#include <xmmintrin.h>

namespace velk {

/// Until the end of the scope the thread flushes denormals to zero, rounds to nearest and raises no floating-point
/// exception, whatever its host has set. Then the host's settings are back.
///
/// That goes for the x87 unit too, on which the C library computes its logarithms and powers.
///
/// Loading a control register stalls the processor, and a block passes here twice (the second time around a call of
/// the host), so a register that already holds the wanted setting is left alone.
class [[nodiscard]] FloatMode {
public:
    FloatMode() {
        hostControlWord_ = getControlWord();
        if (hostControlWord_ != kControlWord) setControlWord(kControlWord);
        isOurs_ = (hostMode_ & ~_MM_EXCEPT_MASK) == kMode;
        if (!isOurs_) _mm_setcsr(kMode);
    }
    FloatMode(const FloatMode&) = delete;
    FloatMode& operator=(const FloatMode&) = delete;
    /// Also undoes what a host that was called in the meantime has left.
    ~FloatMode() {
        if (!isOurs_ || _mm_getcsr() != hostMode_) _mm_setcsr(hostMode_);
        if (getControlWord() != hostControlWord_) setControlWord(hostControlWord_);
    }

private:
    static constexpr unsigned kDenormalsAreZero = 0x40;
    static constexpr unsigned kMode = _MM_MASK_MASK | _MM_FLUSH_ZERO_ON | kDenormalsAreZero;
    static constexpr std::uint16_t kControlWord = 0x37F;  ///< All exceptions masked, full precision, to nearest.

    static std::uint16_t getControlWord() {
        std::uint16_t word = 0;
        asm volatile("fnstcw %0" : "=m"(word));
        return word;
    }
    /// An exception that was noted while it was masked would be raised as soon as it no longer is, so those go first.
    static void setControlWord(std::uint16_t word) { asm volatile("fnclex; fldcw %0" : : "m"(word) : "memory"); }

    unsigned hostMode_ = _mm_getcsr();
    bool isOurs_ = false;  ///< Whether the vector unit was found in our mode, so that only a host can have changed it.
    std::uint16_t hostControlWord_ = 0;
};

}  // namespace velk
