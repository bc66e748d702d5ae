/*
 * Sets up what an installed product finds at its start and reads back what it logs. The
 * constructor fills the machine preferences and writes an empty resource dictionary. The vendor
 * and product names build both the registry key and the log's path, so code under test must use
 * the same pair.
 */
#include "support/Installation.h"

#include "core/Text.h"
#include "support/Files.h"

#include <filesystem>

namespace velk::test {

Installation::Installation(std::string product, std::string vendor)
    : product_(std::move(product)), vendor_(std::move(vendor)) {
    Preferences machine = openPreferences(Preferences::Root::Machine);
    // This path is absolute and the next value relative; joined, they name the folder that
    // writeResource fills.
    machine.setString("InstallPath", getPath("Install"));
    machine.setString("ResourcesDir", "Resources");
    writeResource("Resources.xml",
                  R"(<?xml version="1.0" standalone="no" ?><dict file-format="0.7"><bitmaps/></dict>)");
}

std::string Installation::writeResource(std::string_view relativePath, std::string_view bytes) const {
    return write("Install/Resources/" + std::string(relativePath), bytes);
}

void Installation::copyResources(std::string_view folder) const {
    const std::filesystem::path from(toWide(folder));
    // File by file: this runtime's std::filesystem::copy does not overwrite.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
        // Paths are taken relative to the source, so a file in a subfolder keeps that subfolder
        // under the resources.
        if (entry.is_regular_file())
            writeResource(toUtf8(entry.path().lexically_relative(from).native()),
                          readFile(toUtf8(entry.path().native())));
    }
}

Preferences Installation::openPreferences(Preferences::Root root) const {
    return {root, "Software\\" + vendor_ + '\\' + product_, Preferences::Mode::ReadCreate};
}

std::string Installation::readLog() const {
    return replaceAll(readFile(getLocalDataFolder() + '\\' + vendor_ + '\\' + product_ + ".log"), "\r\n", "\n");
}

int Installation::countLogLines(std::string_view ending) const {
    const std::string log = readLog();
    // The line feed ties the match to a line's end: "ready" counts "all ready" but not "ready
    // now", nor a last line still without its line feed.
    const std::string line = std::string(ending) + '\n';
    int count = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + line.size())) ++count;
    return count;
}

}  // namespace velk::test
