#pragma once

#include "core/diagnostics/ICPUInfo.h"

#include <string_view>

namespace velk {

/// Asks the processor itself, with the CPUID instruction.
class CPUAssembly final : public ICPUInfo {
public:
    /// The fields of the processor's signature word.
    struct Signature {
        Signature() = default;
        explicit Signature(std::uint32_t word);

        int family = 0;
        int model = 0;
        int stepping = 0;
        int extendedFamily = 0;  ///< Read only when the family's four bits are all set.
        int modelExtension = 0;  ///< Read only when the model's four bits are all set.
    };

    bool detect() override;
    std::uint64_t measureClockSpeed() const override;
    int getClockSpeed() const override { return static_cast<int>(clock_ >> 20); }

    std::string getName() const override { return name_; }
    std::string getVendor() const override { return vendor_; }
    int getFamily() const override { return signature_.family; }
    int getModel() const override { return signature_.model; }
    int getStepping() const override { return signature_.stepping; }

    bool hasMMX() const override;
    bool hasSSE() const override;
    bool hasSSE2() const override;
    bool has3DNow() const override;

    [[nodiscard]] static bool isCPUIDAvailable();
    /// "unknown" for a processor that is not in the table.
    [[nodiscard]] static std::string_view lookupName(std::string_view vendor, const Signature& signature);

private:
    std::string vendor_;
    std::string name_;
    std::uint64_t clock_ = 0;  ///< Ticks per second.
    Signature signature_;
    std::uint32_t features_ = 0;
    std::uint32_t extendedFeatures_ = 0;
};

}  // namespace velk
