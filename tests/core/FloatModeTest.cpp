#include "core/FloatMode.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <xmmintrin.h>

namespace velk {
namespace {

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

constexpr FloatState kOurs{_MM_MASK_MASK | _MM_FLUSH_ZERO_ON | 0x40, 0x37F};
/// Results cut off, on the x87 unit to single precision; every exception masked, so that the test survives.
constexpr FloatState kHosts{_MM_MASK_MASK | _MM_ROUND_TOWARD_ZERO, 0x7F | 0xC00};

TEST(FloatMode, EachScopeGivesBackWhatItFoundEvenWhenAHostCalledInsideChangedIt) {
    const FloatState usual = FloatState::read();
    kHosts.write();
    FloatState inside{}, afterTheCallback{};
    {
        const FloatMode processing;
        inside = FloatState::read();
        {
            const FloatMode callingTheHost;  // Finds our own mode already set.
            kHosts.write();
        }
        afterTheCallback = FloatState::read();
    }
    const FloatState left = FloatState::read();
    usual.write();

    EXPECT_EQ(inside.vector & ~_MM_EXCEPT_MASK, kOurs.vector);
    EXPECT_EQ(inside.x87, kOurs.x87);
    EXPECT_EQ(afterTheCallback.vector & ~_MM_EXCEPT_MASK, kOurs.vector);
    EXPECT_EQ(afterTheCallback.x87, kOurs.x87);
    EXPECT_EQ(left, kHosts);
}

}  // namespace
}  // namespace velk
