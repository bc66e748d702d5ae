#include "core/System.h"

#include "core/FixedText.h"
#include "core/Log.h"
#include "core/diagnostics/CPUAssembly.h"
#include "core/threads/ThreadSlot.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cpuid.h>
#include <cstddef>
#include <cstdint>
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

// Ours is asked before the handlers that were there already, so the log has the line whatever they decide.
constexpr ULONG kAskFirst = 1;

/// The handler's handle while the translator is installed, and the thread that it watches then.
constinit void* translator = nullptr;
constinit std::atomic<DWORD> watchedThread = 0;
/// Only ever touched on the watched thread, so it needs no atomic.
constinit bool isTranslating = false;

/// A slot of the threads' storage, which holds a mark in the watched thread alone. A thread's slot starts empty, so a
/// thread that later gets the number of the watched one, after it ended, does not pass for it.
constinit ThreadSlot watchSlot;
const ThreadSlotOwner watchSlotOwner(watchSlot);

/// Any address of ours serves as the mark: nobody else stores it in our slot.
void* const kWatchMark = &watchSlot;

bool isWatchedThread() {
    return GetCurrentThreadId() == watchedThread.load(std::memory_order_relaxed) && watchSlot.get() == kWatchMark;
}

/// The addresses of the module that holds this code: the plug-in's DLL, or a program that links the framework itself.
struct Image {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;

    [[nodiscard]] bool holds(const void* address) const {
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        return at >= begin && at < end;
    }
};
constinit Image ownImage;

Image findOwnImage() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<const wchar_t*>(&findOwnImage), &module);
    const auto* start = reinterpret_cast<const std::byte*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(start);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(start + dos->e_lfanew);
    const auto begin = reinterpret_cast<std::uintptr_t>(module);
    return {begin, begin + headers->OptionalHeader.SizeOfImage};
}

/// Where the code that faulted lies. A call through a bad pointer, null or dangling, faults as it fetches the target's
/// first instruction, outside any image: then the return address that the call has just pushed tells whose call it
/// was. The stack pointer is followed only where it lies within the thread's stack, so this cannot fault itself.
const void* findFaultingCode(const EXCEPTION_POINTERS& exception) {
    const EXCEPTION_RECORD& record = *exception.ExceptionRecord;
    const auto address = reinterpret_cast<ULONG_PTR>(record.ExceptionAddress);
    const bool isFetch =
        record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2 &&
        (record.ExceptionInformation[0] == EXCEPTION_EXECUTE_FAULT || record.ExceptionInformation[1] == address);
    if (!isFetch) return record.ExceptionAddress;
#ifdef _WIN64
    const auto* top = reinterpret_cast<const void* const*>(exception.ContextRecord->Rsp);
#else
    const auto* top = reinterpret_cast<const void* const*>(exception.ContextRecord->Esp);
#endif
    return getStackBounds().holds(top, sizeof *top) ? *top : record.ExceptionAddress;
}

constinit std::atomic<bool> hasLoggedFloatMode = false;

/// An exception's code is a status: two bits of severity, then one for the codes that programs make up themselves.
/// A fault is a warning or an error of the system's own: an access violation, a division by zero, a breakpoint. That
/// leaves out what compilers raise to throw their languages' exceptions (ours, Microsoft's C++, Delphi's), which are
/// caught where they were meant to be, and the system's notices, such as naming a thread or handing a text to a
/// debugger, which the logger does itself when it has no file.
bool isFault(DWORD code) {
    constexpr DWORD kWarningOrError = 1U << 31;
    constexpr DWORD kCustomerBit = 1U << 29;
    return (code & kWarningOrError) != 0 && (code & kCustomerBit) == 0;
}

/// Notes a fault of the plug-in's own code on the thread that started it, and lets the search go on to the handlers
/// after it, as if it had not been here. Our code runs only inside the calls into the plug-in that the host and the
/// system make, each guarded by runGuarded(), so such a fault is one inside a call. What the host or the system raise
/// in their own code is theirs, whether they handle it or not, even under a call of ours: a host may answer our call
/// with its own code, a box or a menu runs the host's window procedures, and the system probes pointers by catching
/// faults. A host that recovers from a fault of ours may unwind past our call without ending it, so no mark of a call
/// would do: only the faulting address tells whose the code is.
/// It runs on the faulting thread, inside the system's dispatch, so it must neither throw nor come back into itself.
LONG CALLBACK translateNativeException(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    const bool isOurs =
        isFault(record.ExceptionCode) && ownImage.holds(findFaultingCode(*exception)) && isWatchedThread();
    if (!isOurs || isTranslating) return EXCEPTION_CONTINUE_SEARCH;
    isTranslating = true;
    logLine(LogLevel::Error, "caught native exception, ignoring");
    isTranslating = false;
    return EXCEPTION_CONTINUE_SEARCH;
}

void installTranslator() {
    if (translator) return;
    ownImage = findOwnImage();
    watchSlot.set(kWatchMark);
    watchedThread = GetCurrentThreadId();
    translator = AddVectoredExceptionHandler(kAskFirst, &translateNativeException);
}

SYSTEMTIME getLocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

}  // namespace

bool StackBounds::holds(const void* address, std::size_t size) const {
    const auto* at = static_cast<const std::byte*>(address);
    return at >= lowest && at <= static_cast<const std::byte*>(base) - size;
}

StackBounds getStackBounds() {
    // GCC takes the read of the segment register that holds the thread's block for a read of address 0.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    const auto& block = *reinterpret_cast<const NT_TIB*>(NtCurrentTeb());
#pragma GCC diagnostic pop
    return {block.StackLimit, block.StackBase};
}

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
    installTranslator();
    enableLowFragmentationHeap();
    return true;
}

void shutdown() {
    if (translator) RemoveVectoredExceptionHandler(translator);
    translator = nullptr;
    watchedThread = 0;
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

void logFloatMode() {
    if (hasLoggedFloatMode.exchange(true)) return;
    if (!hasSSE2()) return logLine(LogLevel::System, "SSE2 exceptions: enabled");
    logLine(LogLevel::System, "SSE2 exceptions: disabled");
    logLine(LogLevel::System, "SSE2 flush to zero: enabled");
    logLine(LogLevel::System, "SSE2 denormals are zero: enabled");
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
