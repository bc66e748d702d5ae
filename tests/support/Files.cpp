/*
 * Finds the folders of the working copy from the place of the running program, and reads and
 * writes whole files as bytes.
 */
#include "support/Files.h"

#include "core/Text.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <windows.h>

namespace velk::test {
namespace {

std::string twoLevelsUp(const std::string& path) {
    // C:\w\build\debug\tests\t.exe gives C:\w\build\debug, and that gives C:\w.
    return path.substr(0, path.rfind('\\', path.rfind('\\') - 1));
}

}  // namespace

std::string getProgramPath() {
    std::array<wchar_t, 1024> path{};
    return toUtf8({path.data(), GetModuleFileNameW(nullptr, path.data(), path.size())});
}

std::string getBuildFolder() {
    return twoLevelsUp(getProgramPath());
}

std::string getSourceFolder() {
    return twoLevelsUp(getBuildFolder());
}

std::string getStageFolder() {
    return getBuildFolder() + "\\stage";
}

std::string getProductFolder(std::string_view name) {
    return getBuildFolder() + "\\products\\" + std::string(name);
}

std::string readFile(std::string_view path) {
    std::ostringstream bytes;
    // Binary, so that line ends stay as they are. A file that did not open adds nothing, which
    // leaves the result empty.
    bytes << std::ifstream(toWide(path).c_str(), std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

void writeFile(std::string_view path, std::string_view bytes) {
    const std::filesystem::path file(toWide(path));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary);
    // Flushed here because an error while the destructor closes the file would go unnoticed.
    if (!(stream << bytes).flush()) throw std::runtime_error("cannot write " + std::string(path));
}

}  // namespace velk::test
