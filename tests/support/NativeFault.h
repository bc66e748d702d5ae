#pragma once

namespace velk::test {

/// [child] From now on an access violation ends the process with this code. The handler is asked after every one that
/// was installed before it, as a host's own would be; what else is raised goes past it.
void exitAtAccessViolation(unsigned long exitCode);

/// Writes to a page that may not be touched: a real access violation on the calling thread, which nothing but a
/// handler of the system survives.
void violateAccess();

/// Calls through a pointer to where no code lies, null or a page that may not be touched.
void callNowhere(bool isNull);

/// Jumps to null with the stack pointer on a stack of its own, outside the thread's, at its very top: a fiber of a
/// host's that the system does not know of, just started. Above lies a page that may not be touched.
[[noreturn]] void jumpNowhereFromAStackOfItsOwn();

}  // namespace velk::test
