#pragma once

#include "core/Log.h"
#include "core/UniqueHandle.h"
#include "core/threads/CriticalSection.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace velk {

class Folder;

/// Writes the diagnostic log: the product's file in the user's local application data, emptied at every start. While
/// another process holds that file, a file of this process's own beside it, "<product> (2).log" and so on.
/// Most code reaches it through logLine(). [any thread, but not while processing audio]
class Logger {
public:
    static constexpr std::size_t kMaxFormatLength = 511;     ///< A line with a longer format is dropped.
    static constexpr std::size_t kMaxMessageLength = 65535;  ///< A longer message is cut.

    explicit Logger(LogLevel threshold);
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    void setLevel(LogLevel threshold) { threshold_ = threshold; }
    [[nodiscard]] bool isEnabled(LogLevel level) const { return level >= threshold_; }

    void print(LogLevel level, const char* format, ...) VELK_PRINTF(3, 4);
    void printList(LogLevel level, const char* format, std::va_list arguments) VELK_PRINTF(3, 0);
    void printString(LogLevel level, std::string_view text);
    void printError(LogLevel level, const Error& error);
    /// Writes "<name> is now <value>", unless that is the value last written under the name.
    void printChange(LogLevel level, std::string_view name, int value);

    /// The maker's folder in the user's local application data, created when it is missing.
    [[nodiscard]] static Folder getFolder();
    /// What a line starts with, that long after the logger was created.
    [[nodiscard]] static std::array<char, 64> formatPrefix(std::uint64_t milliseconds);

private:
    void printBanner(const char* event);
    void write(std::string_view text);

    std::atomic<LogLevel> threshold_;
    const double startTime_;
    const std::string productName_;

    /// Re-entrant, so that a thread that crashes while it logs can still report the crash.
    CriticalSection lock_;
    UniqueHandle file_;  ///< Without one, the lines go to the debugger.
    std::array<char, kMaxMessageLength + 1> message_{};
    std::map<std::string, int, std::less<>> lastValues_;
};

}  // namespace velk
