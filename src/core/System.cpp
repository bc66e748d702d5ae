#include "core/System.h"

#include "core/FixedText.h"
#include "core/Log.h"
#include "core/diagnostics/CPUAssembly.h"

#include <algorithm>
#include <array>
#include <cpuid.h>
#include <pmmintrin.h>
#include <windows.h>

namespace velk::System {
namespace {

InstructionSet detectInstructionSet() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(edx & bit_MMX)) return InstructionSet::Plain;
    if (!(edx & bit_CMOV)) return InstructionSet::MMX;
    const bool systemKeepsRegisters = IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE);
    if (!(edx & bit_FXSAVE) || !(edx & bit_SSE) || !systemKeepsRegisters) return InstructionSet::ConditionalMove;
    if (!(edx & bit_SSE2)) return InstructionSet::SSE;
    return ecx & bit_SSE3 ? InstructionSet::SSE3 : InstructionSet::SSE2;
}

SYSTEMTIME getLocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

}  // namespace

double getTime() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double getCoarseTime() {
    constexpr double kMillisecond = 1e-3;
    return static_cast<double>(GetTickCount64()) * kMillisecond;
}

void sleep(int milliseconds) {
    Sleep(std::max(milliseconds, 0));
}

InstructionSet getInstructionSet() {
    static const InstructionSet level = detectInstructionSet();
    return level;
}

bool hasSSE() {
    return getInstructionSet() >= InstructionSet::SSE;
}

bool hasSSE2() {
    return getInstructionSet() >= InstructionSet::SSE2;
}

bool hasSSE3() {
    return getInstructionSet() >= InstructionSet::SSE3;
}

int getProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return std::max(static_cast<int>(info.dwNumberOfProcessors), 1);
}

std::string getCPUDescription() {
    static const std::string description = [] {
        CPUAssembly processor;
        processor.detect();
        return processor.getName() + " @ " + toText(processor.getClockSpeed()) + "MHz";
    }();
    return description;
}

OSVersion getOSVersion() {
    OSVERSIONINFOW version{.dwOSVersionInfoSize = sizeof version};
    if (!GetVersionExW(&version)) return OSVersion::WindowsXP;
    logLine(LogLevel::Verbose, "OS version is %lu.%lu", version.dwMajorVersion, version.dwMinorVersion);
    return classifyOSVersion(version.dwMajorVersion, version.dwMinorVersion);
}

OSVersion classifyOSVersion(unsigned major, unsigned minor) {
    if (major == 4) return OSVersion::WindowsNT;
    if (major == 5 && minor == 0) return OSVersion::Windows2000;
    if (major == 5 && minor == 2) return OSVersion::WindowsXP64;
    return major == 6 ? OSVersion::WindowsVista : OSVersion::WindowsXP;
}

bool initialize() {
    enableLowFragmentationHeap();
    setupSSE();
    return true;
}

bool enableLowFragmentationHeap() {
    if (getOSVersion() < OSVersion::WindowsXP) {
        logLine(LogLevel::System, "Low-fragmentation heap: not available");
        return false;
    }
    ULONG lowFragmentation = 2;
    const bool enabled =
        HeapSetInformation(GetProcessHeap(), HeapCompatibilityInformation, &lowFragmentation, sizeof lowFragmentation);
    logLine(LogLevel::System, "Low-fragmentation heap: %s", enabled ? "enabled" : "not enabled");
    return enabled;
}

void setupSSE() {
    if (!hasSSE2()) return logLine(LogLevel::System, "SSE2 exceptions: enabled");
    logLine(LogLevel::System, "SSE2 exceptions: disabled");
    logLine(LogLevel::System, "SSE2 flush to zero: enabled");
    logLine(LogLevel::System, "SSE2 denormals are zero: enabled");
    _mm_setcsr(_mm_getcsr() | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
}

std::string getTimeText() {
    const SYSTEMTIME now = getLocalTime();
    std::array<char, 16> text{};
    formatText16(text, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    return text.data();
}

std::string getDateText() {
    static constexpr std::array kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const SYSTEMTIME now = getLocalTime();
    return formatString("%s %d %d", kMonths[now.wMonth - 1], now.wDay, now.wYear);
}

std::string getLastErrorText() {
    return getErrorText(GetLastError());
}

std::string getErrorText(unsigned long code) {
    std::array<wchar_t, 512> text{};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text.data(), text.size(), nullptr);
    return std::string(trim(toUtf8({text.data(), length})));
}

}  // namespace velk::System
