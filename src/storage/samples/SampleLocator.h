#pragma once

#include "storage/File.h"

#include <mutex>
#include <optional>
#include <vector>

namespace velk {

/// Finds sample files that are no longer where a preset or the resource description says. [any thread]
class SampleLocator {
public:
    explicit SampleLocator(Folder samplesFolder) : samplesFolder_(std::move(samplesFolder)) {}

    /// Ignores a folder that does not exist.
    void addSearchFolder(const Folder& folder);
    void clearSearchFolders();

    /// The file itself if it exists. Otherwise one of its name, with up to two of its folders, in or up to two levels
    /// above the samples folder, the working folder (the current directory, or the folder of the file that the calling
    /// thread loads) or a search folder.
    [[nodiscard]] std::optional<File> find(const File& file) const;

private:
    [[nodiscard]] std::vector<Folder> getBaseFolders() const;

    const Folder samplesFolder_;
    mutable std::mutex mutex_;
    std::vector<Folder> searchFolders_;
};

}  // namespace velk
