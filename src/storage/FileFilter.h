#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

/// One entry of a file dialog's list of types.
class FileFilter {
public:
    /// `extensions` is a list like "wav;aif"; "*" stands for all files.
    FileFilter(std::string_view description, std::string_view extensions);

    [[nodiscard]] const std::string& getDescription() const { return description_; }
    /// Never empty.
    [[nodiscard]] const std::vector<std::string>& getExtensions() const { return extensions_; }

    /// The form the common dialogs take: pairs of NUL-terminated texts, ended by an empty one.
    [[nodiscard]] static std::string makeFilterString(std::span<const FileFilter> filters);

private:
    std::string description_;
    std::vector<std::string> extensions_;
};

}  // namespace velk
