#pragma once

#include <cstdint>
#include <xmmintrin.h>

namespace velk::test {

/// The control registers of the vector unit and of the x87 unit.
struct FloatState {
    unsigned vector;
    std::uint16_t x87;

    static FloatState read() {
        FloatState state{_mm_getcsr(), 0};
        asm volatile("fnstcw %0" : "=m"(state.x87));
        return state;
    }
    void write() const {
        _mm_setcsr(vector);
        asm volatile("fnclex; fldcw %0" : : "m"(x87) : "memory");
    }
    bool operator==(const FloatState&) const = default;
};

}  // namespace velk::test
