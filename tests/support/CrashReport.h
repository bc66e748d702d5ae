#pragma once

namespace velk::test {

/// From now on a crash prints where it happened and ends the program with a failure, instead of leaving a dump.
/// `x86_64-w64-mingw32-addr2line -Cfpie PROGRAM ADDRESS...` turns the addresses into names.
void reportCrashes();

}  // namespace velk::test
