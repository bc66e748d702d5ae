// Holds a file open as an editor does, letting others read it but neither write, rename nor delete it, until it is
// ended. The installer's test uses it for a file that something else has open.
//
//     hold_file FILE
//
// Prints a line once it holds the file, and ends with kNotHeld where it cannot open it.

#include <cstdio>
#include <cstdlib>
#include <windows.h>

namespace {

constexpr int kNotHeld = 3;  // Not 1, which is what Wine answers for a program that it ended before its start.
constexpr int kArguments = 2;

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != kArguments) return EXIT_FAILURE;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return kNotHeld;
    std::puts("Holding the file");
    std::fflush(stdout);
    Sleep(INFINITE);
    CloseHandle(file);
    return EXIT_SUCCESS;
}
