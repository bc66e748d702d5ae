/*
 * Checks how a processor is named from its vendor and CPUID signature, and that detection works on
 * the machine that runs the tests.
 */
#include "core/diagnostics/CPUAssembly.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(CPUAssembly, SignaturesAreNamedFromTheTable) {
    struct Case {
        const char* vendor;
        std::uint32_t signature;
        const char* name;
    };
    // From the lowest digit up, a signature holds stepping, model and family, with the extended
    // model and family from bit 16. So 0x804ff0 differs from the Athlon 64 in its extended family
    // alone and is unknown. The vendor counts as well: 0x000683 gives three different names for
    // three vendors. The micro sign is the single byte B5, not UTF-8.
    for (const auto& [vendor, signature, name] :
         std::initializer_list<Case>{{"GenuineIntel", 0x000683, "INTEL  Pentium III Coppermine"},
                                     {"GenuineIntel", 0x0306c3, "unknown"},
                                     {"GenuineIntel", 0x0007a0, "INTEL Itanium"},
                                     {"GenuineIntel", 0x002f29, "INTEL Pentium IV (0.18 \xB5m)"},
                                     {"GenuineIntel", 0x002ff9, "INTEL Pentium IV (0.13 \xB5m)"},
                                     {"GenuineIntel", 0x100f00, "INTEL Itanium 2 (IA-64)"},
                                     {"AuthenticAMD", 0x0004f0, "AMD Am5x86-WB"},
                                     {"AuthenticAMD", 0x004ff0, "AMD Athlon 64"},
                                     {"AuthenticAMD", 0x804ff0, "unknown"},
                                     {"CentaurHauls", 0x000683, "Centaur"},
                                     {"SomebodyElse", 0x000683, "unknown"}})
        EXPECT_EQ(CPUAssembly::lookupName(vendor, CPUAssembly::Signature(signature)), name) << std::hex << signature;
}

TEST(CPUAssembly, DetectsTheProcessorItRunsOn) {
    CPUAssembly processor;
    ASSERT_TRUE(processor.detect());
    // CPUID delivers the vendor in three registers of four characters each, which makes twelve.
    EXPECT_EQ(processor.getVendor().size(), 12u);
    EXPECT_TRUE(processor.hasMMX() && processor.hasSSE() && processor.hasSSE2());
    EXPECT_GT(processor.getClockSpeed(), 100);
}

}  // namespace
}  // namespace velk
