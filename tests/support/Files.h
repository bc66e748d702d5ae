#pragma once

#include <string>
#include <string_view>

// Paths are UTF-8 with backslashes, and a folder's has none at its end.
namespace velk::test {

[[nodiscard]] std::string getProgramPath();
/// The top of the working copy.
[[nodiscard]] std::string getSourceFolder();
/// build\<preset>
[[nodiscard]] std::string getBuildFolder();
/// Holds the product's DLL and its Resources folder.
[[nodiscard]] std::string getStageFolder();
/// Holds <name>.dll and the Resources folder of tests/products/<name>.
[[nodiscard]] std::string getProductFolder(std::string_view name);

/// Empty when the file cannot be read.
[[nodiscard]] std::string readFile(std::string_view path);
/// Creates the missing folders too. Throws when it fails.
void writeFile(std::string_view path, std::string_view bytes);

}  // namespace velk::test
