/*
 * Forwards to the logger that Mission publishes and drops the line when there is none, so callers
 * need not check whether the mission is started.
 */
#include "core/Log.h"

#include "core/Logger.h"
#include "core/Mission.h"

namespace velk {

void logLine(LogLevel level, const char* format, ...) {
    Logger* const logger = Mission::getLogger();
    if (!logger) return;
    std::va_list arguments;
    va_start(arguments, format);
    logger->printList(level, format, arguments);
    va_end(arguments);
}

void logError(LogLevel level, const Error& error) {
    if (Logger* const logger = Mission::getLogger()) logger->printError(level, error);
}

}  // namespace velk
