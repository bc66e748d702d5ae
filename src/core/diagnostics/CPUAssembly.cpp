/*
 * Identifies the processor with CPUID and measures how fast its time-stamp counter runs. detect()
 * has to run first: it reads the vendor, the signature word and the feature bits, times the
 * counter and looks the name up in one of two tables. The getters and feature tests then only read
 * what was stored. Until detect() has succeeded they give empty text, zeros and false.
 */
#include "core/diagnostics/CPUAssembly.h"

#include "core/System.h"

#include <array>
#include <cpuid.h>
#include <span>
#include <x86intrin.h>

namespace velk {
namespace {

constexpr unsigned kVendorLeaf = 0;
constexpr unsigned kSignatureLeaf = 1;
constexpr unsigned kExtendedFeaturesLeaf = 0x8000'0001;

constexpr int kExtended = 15;  // A field of the signature with this value goes on in another field.
constexpr int kAnyModel = -1;

struct Processor {
    int family;  ///< With the extended family added.
    int model;   ///< The model extension where the family is extended.
    std::string_view name;
};

// The byte B5 is the micro sign in Latin-1 and not valid UTF-8 by itself. The escape ends before
// the m, which is no hex digit.
constexpr Processor kIntel[] = {
    {4, 0, "INTEL 486 DX-25/33"},
    {4, 1, "INTEL 486 DX-50"},
    {4, 2, "INTEL 486 SX"},
    {4, 3, "INTEL 486 DX2"},
    {4, 4, "INTEL 486 SL"},
    {4, 5, "INTEL 486 SX2"},
    {4, 7, "INTEL 486 DX2-WB"},
    {4, 8, "INTEL 486 DX4"},
    {4, 9, "INTEL 486 DX4-WB"},
    {5, 0, "INTEL Pentium 60/66 A-step"},
    {5, 1, "INTEL Pentium 60/66"},
    {5, 2, "INTEL Pentium 75-200"},
    {5, 3, "INTEL OverDrive PODP5V83"},
    {5, 4, "INTEL Pentium MMX"},
    {5, 7, "INTEL Mobile Pentium 75-200"},
    {5, 8, "INTEL Mobile Pentium MMX"},
    {6, 1, "INTEL  Pentium Pro A-Step"},
    {6, 2, "INTEL  Pentium Pro"},
    {6, 3, "INTEL  Pentium II Klamath"},
    {6, 5, "INTEL  Pentium II Deschutes"},
    {6, 6, "INTEL  Celeron Mendocino"},
    {6, 7, "INTEL  Pentium III Katmai"},
    {6, 8, "INTEL  Pentium III Coppermine"},
    {6, 9, "INTEL  Mobile Pentium III"},
    {6, 10, "INTEL  Pentium III (0.18um)"},
    {6, 11, "INTEL  Pentium III (0.13um)"},
    {7, kAnyModel, "INTEL Itanium"},
    {15, 0, "INTEL Pentium IV (0.18 \xB5m)"},
    {15, 1, "INTEL Pentium IV (0.18 \xB5m)"},
    {15, 2, "INTEL Pentium IV (0.13 \xB5m)"},
    {15, 3, "INTEL Pentium IV (0.09 \xB5m)"},
    {16, kAnyModel, "INTEL Itanium 2 (IA-64)"},
};

constexpr Processor kAmd[] = {
    {4, 3, "AMD 486 DX2"},
    {4, 7, "AMD 486 DX2-WB"},
    {4, 8, "AMD 486 DX4"},
    {4, 9, "AMD 486 DX4-WB"},
    {4, 14, "AMD Am5x86-WT"},
    {4, 15, "AMD Am5x86-WB"},
    {5, 0, "AMD K5 SSA5"},
    {5, 1, "AMD K5"},
    {5, 2, "AMD K5"},
    {5, 3, "AMD K5"},
    {5, 6, "AMD K6"},
    {5, 7, "AMD K6"},
    {5, 8, "AMD K6-2"},
    {5, 9, "AMD K6-3"},
    {5, 13, "AMD K6-3+"},
    {6, 0, "AMD Athlon (25um)"},
    {6, 1, "AMD Athlon (25um)"},
    {6, 2, "AMD Athlon (18um)"},
    {6, 3, "AMD Duron"},
    {6, 4, "AMD Athlon Thunderbird"},
    {6, 6, "AMD Athlon Palamino"},
    {6, 7, "AMD Duron Morgan"},
    {6, 8, "AMD Athlon Thoroughbred"},
    {6, 10, "AMD Athlon Barton"},
    {15, 4, "AMD Athlon 64"},
    {15, 5, "AMD Athlon 64FX Operon"},
};

struct Registers {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

/// All zero for a leaf that the processor does not have.
Registers ask(unsigned leaf) {
    Registers answer;
    // Leaves the registers untouched when the leaf is beyond the highest one of its range, so the
    // zeros set above remain.
    __get_cpuid(leaf, &answer.eax, &answer.ebx, &answer.ecx, &answer.edx);
    return answer;
}

// The shift comes before the mask: bits(0x673, 4, 4) is 0x67 & 0xF, thus 7. The count must stay
// below 32, the width of the shifted 1.
constexpr int bits(std::uint32_t word, int first, int count) {
    return static_cast<int>(word >> first & ((1u << count) - 1));
}

}  // namespace

// The fields are set in their order of declaration, and the last two rely on it, as they test
// family and model. The word 0x673 gives family 6, model 7 and stepping 3, with both extensions 0.
CPUAssembly::Signature::Signature(std::uint32_t word)
    : family(bits(word, 8, 4)), model(bits(word, 4, 4)), stepping(bits(word, 0, 4)),
      extendedFamily(family == kExtended ? bits(word, 20, 8) : 0),
      modelExtension(model == kExtended ? bits(word, 12, 4) : 0) {}

bool CPUAssembly::isCPUIDAvailable() {
    return __get_cpuid_max(kVendorLeaf, nullptr) != 0;
}

bool CPUAssembly::detect() {
    if (!isCPUIDAvailable()) return false;

    const Registers vendor = ask(kVendorLeaf);
    // CPUID spells the vendor across EBX, EDX and ECX in this order, twelve letters without a
    // terminator, hence the explicit length below.
    const std::array letters{vendor.ebx, vendor.edx, vendor.ecx};
    vendor_.assign(reinterpret_cast<const char*>(letters.data()), sizeof letters);

    const Registers identity = ask(kSignatureLeaf);
    signature_ = Signature(identity.eax);
    features_ = identity.edx;
    extendedFeatures_ = ask(kExtendedFeaturesLeaf).edx;
    clock_ = measureClockSpeed();
    name_ = lookupName(vendor_, signature_);
    return true;
}

std::uint64_t CPUAssembly::measureClockSpeed() const {
    // Keeps the calling thread busy for a full second, and detect() with it. Over one second the
    // difference is itself the rate in ticks per second.
    const std::uint64_t start = __rdtsc();
    // Spinning, because the counter of an older processor slows down when the thread sleeps.
    for (const double end = System::getTime() + 1.0; System::getTime() < end;) {
    }
    return __rdtsc() - start;
}

bool CPUAssembly::hasMMX() const {
    return features_ & bit_MMX;
}

bool CPUAssembly::hasSSE() const {
    return features_ & bit_SSE;
}

bool CPUAssembly::hasSSE2() const {
    return features_ & bit_SSE2;
}

bool CPUAssembly::has3DNow() const {
    return extendedFeatures_ & bit_3DNOW;
}

std::string_view CPUAssembly::lookupName(std::string_view vendor, const Signature& signature) {
    if (vendor == "CyrixInstead") return "Cyrix";
    if (vendor == "CentaurHauls") return "Centaur";

    // Stays empty for a vendor without a table, and the loop then falls through to "unknown".
    std::span<const Processor> table;
    if (vendor == "GenuineIntel") table = kIntel;
    if (vendor == "AuthenticAMD") table = kAmd;

    // A family of 15 with an extended family of 1 makes 16, which in the Intel table fits any
    // model. Family 6 with model 7 finds the Katmai row there.
    const int family = signature.family + signature.extendedFamily;
    const int model = signature.family == kExtended ? signature.modelExtension : signature.model;
    for (const Processor& row : table)
        if (row.family == family && (row.model == model || row.model == kAnyModel)) return row.name;
    return "unknown";
}

}  // namespace velk
