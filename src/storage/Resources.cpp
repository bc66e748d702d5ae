/*
 * Serves bitmaps by id from the current skin and swaps their images in place when the skin
 * changes. Ids can be resolved once load() has read the description; the constructor only prepares
 * the folders, the skin list and the preferred skin id. getBitmap() answers from a cache and
 * otherwise goes through the description and findSkinFile(), which falls back on the default
 * skin's folder. setSkin() reloads the cached bitmaps, tells the listeners and then stores the
 * preference. The cache, the skin list and the current id share one mutex, recursive because these
 * methods call each other while holding it.
 */
#include "storage/Resources.h"

#include "core/Log.h"
#include "core/Mission.h"
#include "core/bus/ResourceMessage.h"
#include "gui/Bitmap.h"
#include "storage/BitmapSettings.h"

#include <algorithm>
#include <utility>

namespace velk {
namespace {

constexpr auto kSkinPreference = "DefaultSkin";

Folder getResourcesSubFolder(std::string_view path) {
    return System::getFolderLocation(System::ResourcesFolder).join(Folder(path));
}

Folder getConfiguredFolder(std::string_view preference, std::string_view fallback) {
    return getResourcesSubFolder(Mission::getMachinePreferences().getStringOr(preference, fallback));
}

Folder findSamplesFolder() {
    Folder folder = getConfiguredFolder("SamplesDir", "Samples");
    logLine(LogLevel::Info, "Resources::samplesPath = %s", folder.getPath().c_str());
    return folder;
}

}  // namespace

Resources::Resources(Module* owner) : SampleRegistry(owner, description_, findSamplesFolder()) {
    addSearchFolder(System::getFolderLocation(System::SharedDataFolder));
    addSearchFolder(System::getFolderLocation(System::DocumentsFolder));
    // Needed for its effect on skins_: findSkinFile() takes the front of that list, which must not
    // be empty.
    loadSkins();
    // The stored id is not checked against the skins found. If that skin is gone, findSkinFile()
    // takes each image from the default skin.
    skinId_ = Mission::getUserPreferences().getStringOr(kSkinPreference, kDefaultSkin);
}

Resources::~Resources() = default;

Error Resources::load(const File& file) {
    constexpr auto kLocation = "class velk::Error __thiscall velk::Resources::load(const class velk::File &)";
    // A description that does not load ends the test, so no samples are registered from it.
    if (!description_.load(file) || !registerDescribedSamples()) return ErrorImportFailed(kLocation, file);
    return NoError();
}

SharedPtr<Bitmap> Resources::getBitmap(std::string_view id) {
    if (id.empty()) return nullptr;
    const std::scoped_lock lock(skinMutex_);
    if (!std::exchange(imagesFolderLogged_, true))
        logLine(LogLevel::Info, "Resources::bitmapsPath = %s",
                getConfiguredFolder("ImagesDir", "Images").getPath().c_str());

    // The map compares with std::less<>, so a hit needs no std::string made from the id.
    const auto cached = bitmaps_.find(id);
    return cached != bitmaps_.end() ? cached->second.bitmap : loadBitmap(std::string(id));
}

SharedPtr<Bitmap> Resources::loadBitmap(const std::string& id) {
    logLine(LogLevel::Trace, "loading on demand: %s", id.c_str());
    const auto entry = description_.getArrayChild("bitmaps", id);
    if (!entry) {
        logLine(LogLevel::Verbose, "  bitmap not found %s", id.c_str());
        return nullptr;
    }

    const auto file = findSkinFile(File(entry->getString("filename")), skinId_);
    logLine(LogLevel::Trace, "  filename: %s", file.getPath().c_str());
    auto bitmap = makeShared<Bitmap>(file);
    if (!bitmap->isLoaded()) {
        logLine(LogLevel::Verbose, "  failed to load bitmap %s", id.c_str());
        return nullptr;
    }
    applyBitmapSettings(*entry, *bitmap);
    // Reached only by a bitmap that has loaded, so a failed id is tried again at the next request.
    bitmaps_[id] = {file, bitmap};
    return bitmap;
}

std::vector<Skin> Resources::loadSkins() {
    const auto resources = System::getFolderLocation(System::ResourcesFolder);
    std::vector<Folder> folders;
    // The disk is read before the lock is taken, so that a thread asking for bitmaps need not wait
    // for it.
    resources.join(Folder("Skins")).listFolders(folders);

    std::vector<Skin> skins;
    skins.reserve(folders.size() + 1);
    // Added whatever the Skins folder holds, so the list has at least this one entry.
    skins.emplace_back(resources.join(Folder("Images")), kDefaultSkin);
    for (const auto& folder : folders) skins.emplace_back(folder);

    const std::scoped_lock lock(skinMutex_);
    // The assignment yields skins_ itself, so the result is copied from it while the lock is still
    // held.
    return skins_ = std::move(skins);
}

std::optional<Skin> Resources::findSkin(std::string_view id) const {
    const std::scoped_lock lock(skinMutex_);
    const auto skin = std::find_if(skins_.begin(), skins_.end(), [id](const Skin& each) { return each.getId() == id; });
    // A copy, because loadSkins() may replace the whole list once the lock is released.
    return skin != skins_.end() ? std::optional(*skin) : std::nullopt;
}

std::string Resources::getSkinName() const {
    const std::scoped_lock lock(skinMutex_);
    return skinId_;
}

File Resources::findSkinFile(const File& file, std::string_view skinId) const {
    if (const auto skin = findSkin(skinId)) {
        auto candidate = skin->getFolder().join(file.nameOnly());
        if (candidate.exists()) return candidate;
    }
    // By position, because a "uid" in its description gives the default skin another id.
    const std::scoped_lock lock(skinMutex_);
    // Not tested for existence: a missing image shows when the caller loads the file.
    return skins_.front().getFolder().join(file.nameOnly());
}

void Resources::setSkin(std::string_view id) {
    try {
        if (!switchBitmapsTo(id)) return;
        // The lock was released when switchBitmapsTo() returned, so listeners do not run under it.
        broadcast(ResourceMessage(this, ResourceCode::SkinChanged, ""));
        Mission::getUserPreferences().setString(kSkinPreference, id);
    } catch (const std::exception&) {
        // The editor goes on with the images that it has.
    }
}

bool Resources::switchBitmapsTo(std::string_view skinId) {
    const std::scoped_lock lock(skinMutex_);
    if (skinId == skinId_) return false;
    // The Bitmap objects stay the same, so whoever holds one sees the new image. The stored file
    // may lie in an earlier skin's folder, but findSkinFile() uses just its name.
    for (const auto& [id, entry] : bitmaps_) entry.bitmap->loadFile(findSkinFile(entry.file, skinId));
    // Set after the loop: if a reload throws, the old id stays, and choosing the skin again is not
    // taken for no change.
    skinId_ = skinId;
    return true;
}

}  // namespace velk
