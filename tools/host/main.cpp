#include "core/Text.h"
#include "host/Program.h"
#include "host/Stop.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

namespace {

/// In UTF-8, which the arguments of main() are not.
std::vector<std::string> getArguments() {
    int count = 0;
    const std::unique_ptr<wchar_t*[], decltype(&LocalFree)> words(CommandLineToArgvW(GetCommandLineW(), &count),
                                                                  LocalFree);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(velk::toUtf8(words[i]));
    return arguments;
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // Progress shows at once, even through a pipe.
    host::stopOnConsoleEvents();
    return host::runProgram(getArguments(), stdout, stderr);
}
