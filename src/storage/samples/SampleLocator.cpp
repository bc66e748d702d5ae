/*
 * Looks for a missing sample file in each base folder and then in that folder's parents, trying
 * the bare name first and then more of the file's own last folders. The first candidate that
 * exists wins, so the order of the bases counts: samples folder, working folder, search folders as
 * added. The disk is searched on a copy of the list, without the lock.
 */
#include "storage/samples/SampleLocator.h"

#include "core/Log.h"

#include <set>

namespace velk {
namespace {

constexpr int kMostLevelsUp = 2;
constexpr std::size_t kMostFoldersKept = 2;

}  // namespace

void SampleLocator::addSearchFolder(const Folder& folder) {
    if (!folder.exists()) return;
    logLine(LogLevel::Info, "adding %s to resources", folder.getPath().c_str());
    const std::scoped_lock lock(mutex_);
    searchFolders_.push_back(folder);
}

void SampleLocator::clearSearchFolders() {
    const std::scoped_lock lock(mutex_);
    searchFolders_.clear();
}

std::vector<Folder> SampleLocator::getBaseFolders() const {
    std::vector<Folder> folders{samplesFolder_, WorkingFolder::get()};
    const std::scoped_lock lock(mutex_);
    folders.insert(folders.end(), searchFolders_.begin(), searchFolders_.end());
    return folders;
}

std::optional<File> SampleLocator::find(const File& file) const {
    if (file.exists()) return file;

    std::set<Folder> tried;
    for (Folder base : getBaseFolders()) {
        for (int level = 0; level <= kMostLevelsUp; ++level, base = base.getParent()) {
            for (std::size_t kept = 0; kept <= kMostFoldersKept; ++kept) {
                // For Kits\Drums\kick.wav this tries kick.wav, Drums\kick.wav and
                // Kits\Drums\kick.wav below the base.
                const Folder folder = base.join(file.getFolder().getTail(kept));
                // Bases and their parents can overlap, so a folder already tried is not probed
                // again.
                if (!tried.insert(folder).second) continue;
                File candidate(folder.getPathOf(file.getName()));
                logLine(LogLevel::Trace, "candidate: %s", candidate.getPath().c_str());
                if (candidate.exists()) return candidate;
            }
        }
    }
    return std::nullopt;
}

}  // namespace velk
