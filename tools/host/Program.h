#pragma once

#include <cstdio>
#include <span>
#include <string>

namespace host {

/// What the host program does with its command line, which names the plug-in first. It writes what it finds and does
/// to `out`, and what went wrong, each line beginning "host: ", to `errors`. Answers the exit code.
int runProgram(std::span<const std::string> arguments, std::FILE* out, std::FILE* errors);

}  // namespace host
