#include "core/FloatMode.h"
#include "support/FloatState.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

namespace velk::test {
namespace {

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
}  // namespace velk::test
