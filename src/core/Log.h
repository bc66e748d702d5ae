#pragma once

#include "core/Text.h"

#include <cinttypes>
#include <cstdint>

namespace velk {

class Error;

/// A line is written when its level is at least the logger's threshold.
enum class LogLevel { Trace = 0, Verbose = 1, Info = 2, Error = 3, System = 4 };

/// Writes one line to the mission's log, if there is one. Text from outside goes through "%s", never into the format.
/// [any thread, but not while processing audio: it locks and writes a file]
void logLine(LogLevel level, const char* format, ...) VELK_PRINTF(2, 3);

/// An address as log lines give it, with "0x%" PRIxPTR: in hexadecimal, without leading zeros, in either width.
inline std::uintptr_t toAddress(const void* object) {
    return reinterpret_cast<std::uintptr_t>(object);
}

/// Writes the error's message, code and location as one line of the mission's log, if there is one.
void logError(LogLevel level, const Error& error);

}  // namespace velk
