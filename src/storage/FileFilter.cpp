/*
 * Splits a semicolon-separated list into extensions once, at construction, and later joins them
 * into the NUL-separated text of a file dialog.
 */
#include "storage/FileFilter.h"

namespace velk {

FileFilter::FileFilter(std::string_view description, std::string_view extensions)
    : description_(description), extensions_(1) {
    // The vector starts with one empty element, so back() is valid from the first character on.
    for (const char character : extensions) {
        if (character == ';')
            extensions_.emplace_back();
        else
            extensions_.back() += character;
    }
}

std::string FileFilter::makeFilterString(std::span<const FileFilter> filters) {
    std::string text;
    for (const auto& filter : filters) {
        std::string patterns;
        for (const auto& extension : filter.extensions_)
            patterns.append(patterns.empty() ? "*." : ";*.").append(extension);
        // "Audio" with "wav;aif" gives "Audio (*.wav;*.aif)", a NUL, "*.wav;*.aif" and a NUL.
        text.append(filter.description_).append(" (").append(patterns).append(")") += '\0';
        text.append(patterns) += '\0';
    }
    return text + '\0';
}

}  // namespace velk
