#pragma once

#include <stdexcept>
#include <string>

namespace host {

/// The end of a run that the user stopped, as with Ctrl-C: the work ends at the next block or message, and what was
/// not finished is not written.
class Stopped : public std::runtime_error {
public:
    Stopped(int exitCode, const std::string& what) : std::runtime_error(what), exitCode_(exitCode) {}

    /// As a shell gives for a program that the matching signal ends: 130 for Ctrl-C.
    [[nodiscard]] int getExitCode() const { return exitCode_; }

private:
    int exitCode_;
};

/// [any thread] Asks the work to stop, saying why; the first request counts. Wakes the message loop of the thread that
/// called stopOnConsoleEvents().
void requestStop(int exitCode, const std::string& reason);
/// [the working thread] Throws Stopped where a stop was asked for. Call it between steps of the work.
void throwIfStopRequested();
/// Forgets a request, for the next run in the same process.
void clearStopRequest();

/// Turns Ctrl-C and Ctrl-Break, which Wine makes of SIGINT, into a request; the calling thread is the working one.
void stopOnConsoleEvents();

}  // namespace host
