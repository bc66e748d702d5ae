#pragma once

#include <cstdint>
#include <string>

namespace velk {

/// Describes the processor, for the system report. Everything is zero or empty until detect() has succeeded.
class ICPUInfo {
public:
    virtual ~ICPUInfo() = default;

    /// Identifies the processor and measures its clock, which takes a second. False when it cannot be asked.
    virtual bool detect() = 0;
    /// Ticks of the time-stamp counter per second. Keeps the thread busy for a second.
    [[nodiscard]] virtual std::uint64_t measureClockSpeed() const = 0;
    /// What detect() measured, in units of 2^20 ticks per second.
    [[nodiscard]] virtual int getClockSpeed() const = 0;

    [[nodiscard]] virtual std::string getName() const = 0;
    [[nodiscard]] virtual std::string getVendor() const = 0;
    [[nodiscard]] virtual int getFamily() const = 0;
    [[nodiscard]] virtual int getModel() const = 0;
    [[nodiscard]] virtual int getStepping() const = 0;

    [[nodiscard]] virtual bool hasMMX() const = 0;
    [[nodiscard]] virtual bool hasSSE() const = 0;
    [[nodiscard]] virtual bool hasSSE2() const = 0;
    [[nodiscard]] virtual bool has3DNow() const = 0;
};

}  // namespace velk
