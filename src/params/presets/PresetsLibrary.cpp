/*
 * Holds the presets as a list in which an index stands for a program, and keeps one of them
 * current. Edits live in the modules until they are stored in the current preset, so an operation
 * that reads or leaves that preset stores first, while one that replaces its values only applies
 * them. Favourites map slots to program indices. Saving and restoring go through StoredPreset,
 * between the list and a document. The plug-in's lock guards the list and is taken again in nested
 * calls.
 */
#include "params/presets/PresetsLibrary.h"

#include "core/Log.h"
#include "plugin/Plugin.h"
#include "storage/Dictionary.h"
#include "storage/File.h"
#include "storage/Resources.h"

#include <algorithm>

namespace velk {
namespace {

constexpr std::string_view kFavorites = "favorites";
constexpr std::string_view kFavoriteEntry = "index";

/// Categories first, then the presets outside them, each in alphabetical order.
void appendInMenuOrder(const CategoryNode& node, std::vector<int>& order) {
    for (const auto& [category, child] : node.children) appendInMenuOrder(child, order);
    for (const auto& [name, index] : node.entries) order.push_back(index);
}

}  // namespace

// A caller may still hold one of the shared presets and outlive the library with it; its programs
// are released here all the same.
PresetsLibrary::~PresetsLibrary() {
    for (const auto& preset : presets_) preset->releasePrograms();
}

CriticalSection& PresetsLibrary::getLibraryLock() const {
    return plugin_.getLock();
}

File PresetsLibrary::getFactoryPresetsFile() {
    return System::getFolderLocation(System::ResourcesFolder).join(File("Factory Presets.xml"));
}

void PresetsLibrary::initPrograms() {
    logLine(LogLevel::Trace, "initializing preset library");
    const ScopedLock lock(getLibraryLock());
    // Leaves a single preset with one program for each module. Later presets are copied from an
    // existing one and get their programs that way.
    presets_ = {makeShared<Preset>(plugin_)};
    current_ = 0;
    presets_.front()->createPrograms();
}

void PresetsLibrary::refreshPrograms() {
    const ScopedLock lock(getLibraryLock());
    // Ids and names stay, but the stored values go with the old programs.
    for (const auto& preset : presets_) preset->createPrograms();
}

// Looking up

int PresetsLibrary::getProgramCount() const {
    const ScopedLock lock(getLibraryLock());
    return static_cast<int>(presets_.size());
}

SharedPtr<Preset> PresetsLibrary::getPreset(int index) const {
    const ScopedLock lock(getLibraryLock());
    // The other methods rely on this range check and test for null instead of checking an index
    // themselves.
    return index >= 0 && index < std::ssize(presets_) ? presets_[static_cast<std::size_t>(index)] : nullptr;
}

// Null while the library has no presets.
SharedPtr<Preset> PresetsLibrary::getCurrentPreset() const {
    const ScopedLock lock(getLibraryLock());
    return getPreset(current_);
}

int PresetsLibrary::getCurrentProgramIndex() const {
    const ScopedLock lock(getLibraryLock());
    return current_;
}

std::string PresetsLibrary::getProgramName(int index) const {
    // The shared pointer keeps the preset alive after the lock is released, even if it is deleted
    // from the list meanwhile.
    const auto preset = getPreset(index);
    return preset ? preset->getName() : std::string();
}

std::string PresetsLibrary::getCurrentProgramName() const {
    const ScopedLock lock(getLibraryLock());
    return getProgramName(current_);
}

// The entries hold positions in the list of presets, so the result is out of date once a preset is
// added, deleted or renamed. Of two presets with the same category and name, the later one takes
// the entry.
CategoryNode PresetsLibrary::getCategoryIndex() const {
    const ScopedLock lock(getLibraryLock());
    CategoryNode root;
    for (int index = 0; const auto& preset : presets_) {
        const std::string category = preset->getCategory();
        CategoryNode& node = category.empty() ? root : root.children[category];
        node.entries[preset->getName()] = index++;
    }
    return root;
}

std::vector<int> PresetsLibrary::getMenuOrder() const {
    std::vector<int> order;
    appendInMenuOrder(getCategoryIndex(), order);
    return order;
}

int PresetsLibrary::getPreviousProgram() const {
    const ScopedLock lock(getLibraryLock());
    const auto order = getMenuOrder();
    if (order.empty()) return 0;
    const auto place = std::ranges::find(order, current_);
    // The first place wraps round to the last. If the current program is not in the order, find()
    // gives the end, and the step back from there is the last entry too.
    return place == order.begin() ? order.back() : *std::prev(place);
}

int PresetsLibrary::getNextProgram() const {
    const ScopedLock lock(getLibraryLock());
    const auto order = getMenuOrder();
    if (order.empty()) return 0;
    const auto place = std::ranges::find(order, current_);
    // The distance is 1 at the last place and 0 when the current program is not in the order; both
    // lead to the front. With three entries and the current one in the middle it is 2, and the
    // next is taken.
    return order.end() - place > 1 ? *std::next(place) : order.front();
}

void PresetsLibrary::collectResourceNames(std::set<std::string>& names) const {
    const ScopedLock lock(getLibraryLock());
    for (const auto& preset : presets_) names.merge(preset->collectResourceNames());
}

// Selecting and editing

void PresetsLibrary::selectProgram(int index) {
    const ScopedLock lock(getLibraryLock());
    const auto preset = getPreset(index);
    if (!preset) return;
    // Must come before the new values are applied: they overwrite the modules, and with them the
    // edits to the preset being left. An index out of range has returned by now and changes
    // nothing.
    storeCurrentPreset();
    preset->applyToModules();
    current_ = index;
}

void PresetsLibrary::storeCurrentPreset() {
    if (const auto preset = getCurrentPreset()) preset->storeFromModules();
}

int PresetsLibrary::selectNonEmptyProgram() {
    const ScopedLock lock(getLibraryLock());
    const auto first = std::ranges::find_if_not(presets_, &Preset::isEmpty);
    // An empty current preset is the only reason to switch. A hit in the search also proves that
    // the list is not empty.
    if (first != presets_.end() && getCurrentPreset()->isEmpty())
        setCurrentProgram(static_cast<int>(first - presets_.begin()));
    return current_;
}

bool PresetsLibrary::isModified() const {
    const ScopedLock lock(getLibraryLock());
    return std::ranges::any_of(presets_, &Preset::isModified);
}

void PresetsLibrary::setModified(bool modified) {
    // Setting the mark does not reach the presets; only clearing it does.
    if (modified) return;
    const ScopedLock lock(getLibraryLock());
    for (const auto& preset : presets_) preset->setModified(false);
}

int PresetsLibrary::duplicateProgram(int index, std::string_view name) {
    const ScopedLock lock(getLibraryLock());
    if (const auto original = getPreset(index)) {
        // The current preset's latest values are still in the modules, and the copy would miss
        // them.
        if (index == current_) storeCurrentPreset();
        presets_.push_back(makeShared<Preset>(*original));
        presets_.back()->setName(name);
    }
    // The new preset's index, or that of the last preset when there was no original to copy.
    return static_cast<int>(presets_.size()) - 1;
}

void PresetsLibrary::deleteProgram(int index) {
    const ScopedLock lock(getLibraryLock());
    // The last remaining preset cannot be deleted, so there is always one to be current.
    if (!getPreset(index) || presets_.size() == 1) return;
    presets_.erase(presets_.begin() + index);
    // Presets before the deleted one keep their places, so the current index still fits.
    if (index > current_) return;

    // With preset 3 current, deleting preset 1 moves it to place 2, and the index follows. When
    // the current preset itself goes, its successor has moved into its place and is applied; if
    // there is none, applyPreset() falls back to the first.
    if (index < current_)
        --current_;
    else
        applyPreset(index);
    setCurrentProgram(current_);
}

// Does not store the modules' values first. After a deletion or a restore they belong to a preset
// that is gone or replaced, and storing would write them into the wrong one. The library must not
// be empty.
void PresetsLibrary::applyPreset(int index) {
    current_ = getPreset(index) ? index : 0;
    getCurrentPreset()->applyToModules();
}

void PresetsLibrary::copyProgram(int sourceIndex, int targetIndex, std::string_view name) {
    const ScopedLock lock(getLibraryLock());
    const auto source = getPreset(sourceIndex);
    const auto target = getPreset(targetIndex);
    if (!source || !target) return;

    if (sourceIndex == current_) storeCurrentPreset();
    target->restore(source->capture());
    // Comes after restore(), which sets the source's name. A new name without a slash therefore
    // keeps the source's category.
    target->setName(name);
    // Otherwise the modules would keep the old values, and the next store would write those over
    // the copy.
    if (targetIndex == current_) target->applyToModules();
}

void PresetsLibrary::renameProgram(int index, std::string_view name) {
    if (const auto preset = getPreset(index)) preset->setName(name);
}

void PresetsLibrary::renameCurrentProgram(std::string_view name) {
    if (const auto preset = getCurrentPreset()) preset->setName(name);
}

// Favourites

int PresetsLibrary::getFavoriteCount() const {
    const ScopedLock lock(getLibraryLock());
    return static_cast<int>(favorites_.size());
}

int PresetsLibrary::getFavoriteProgram(int slot) const {
    const ScopedLock lock(getLibraryLock());
    const auto favorite = favorites_.find(slot);
    return favorite == favorites_.end() ? kNone : favorite->second;
}

int PresetsLibrary::getFavoriteSlot(int programIndex) const {
    const ScopedLock lock(getLibraryLock());
    for (const auto& [slot, index] : favorites_)
        if (index == programIndex) return slot;
    return kNone;
}

int PresetsLibrary::getCurrentFavoriteSlot() const {
    return getFavoriteSlot(getCurrentProgramIndex());
}

void PresetsLibrary::setFavorite(int slot, int programIndex) {
    const ScopedLock lock(getLibraryLock());
    favorites_[slot] = programIndex;
}

void PresetsLibrary::storeFavorite(int slot) {
    setFavorite(slot, getCurrentProgramIndex());
}

void PresetsLibrary::swapIntoFavorite(int slot) {
    const ScopedLock lock(getLibraryLock());
    // The former slot is filled before the chosen one is overwritten, or the chosen slot's program
    // would be lost. If the current program 7 is in slot 1 and slot 4 holds 9, swapping into slot
    // 4 leaves 9 in slot 1 and 7 in slot 4. A program without a slot just replaces what was there.
    if (const int former = getCurrentFavoriteSlot(); former != kNone) setFavorite(former, getFavoriteProgram(slot));
    storeFavorite(slot);
}

void PresetsLibrary::selectFavorite(int slot) {
    const ScopedLock lock(getLibraryLock());
    if (const int index = getFavoriteProgram(slot); index != kNone) setCurrentProgram(index);
}

void PresetsLibrary::writeFavorites(Dictionary& document) const {
    const auto list = document.addArray(kFavorites);
    const ScopedLock lock(getLibraryLock());
    // The count serves as the bound for slot numbers, so slots are taken to run from 0 without
    // gaps. A slot holding kNone is written too, and the cast back in readFavorites() restores it.
    for (int slot = 0; slot < getFavoriteCount(); ++slot)
        list->setUnsigned(kFavoriteEntry, static_cast<unsigned>(getFavoriteProgram(slot)), slot);
}

bool PresetsLibrary::readFavorites(const Dictionary& document) {
    const auto list = document.getArray(kFavorites);
    if (!list) return false;

    const ScopedLock lock(getLibraryLock());
    // Only slots that exist already are read, so they must be set up beforehand; further entries
    // in the document are ignored. A slot without an entry keeps its program.
    for (int slot = 0; slot < getFavoriteCount(); ++slot)
        if (auto index = static_cast<unsigned>(kNone); list->getUnsignedAt(kFavoriteEntry, index, slot))
            setFavorite(slot, static_cast<int>(index));
    return true;
}

// Saving and restoring

std::vector<StoredPreset> PresetsLibrary::capturePrograms() {
    const ScopedLock lock(getLibraryLock());
    // Brings the current preset up to date, as the capture below reads presets and not modules.
    storeCurrentPreset();
    std::vector<StoredPreset> stored;
    stored.reserve(presets_.size());
    for (const auto& preset : presets_) stored.push_back(preset->capture());
    return stored;
}

StoredPreset PresetsLibrary::captureCurrentProgram() {
    const ScopedLock lock(getLibraryLock());
    storeCurrentPreset();
    const auto preset = getCurrentPreset();
    return preset ? preset->capture() : StoredPreset();
}

bool PresetsLibrary::restorePrograms(std::span<const StoredPreset> presets, int currentIndex) {
    // Nothing to restore leaves the library as it is.
    if (presets.empty()) return false;

    const ScopedLock lock(getLibraryLock());
    if (presets_.empty()) initPrograms();
    for (std::size_t index = 0; index < presets.size(); ++index) {
        // Copying the first preset provides the programs that restore() fills; the copied values
        // are all replaced. Going from one preset to three adds copies at 1 and 2.
        if (index == presets_.size()) presets_.push_back(makeShared<Preset>(*presets_.front()));
        presets_[index]->restore(presets[index]);
    }
    // Only ever shortens the list, since the loop has filled every place: of five presets, three
    // stored ones leave the first three.
    presets_.resize(presets.size());
    applyPreset(currentIndex);
    return true;
}

void PresetsLibrary::restoreCurrentProgram(const StoredPreset& preset) {
    const ScopedLock lock(getLibraryLock());
    if (const auto current = getCurrentPreset()) {
        // The modules' values are not stored first, as they are about to be replaced.
        current->restore(preset);
        current->applyToModules();
    }
    setModified(true);
}

void PresetsLibrary::writePrograms(Dictionary& document) {
    StoredPreset::writeAll(document, capturePrograms());
}

void PresetsLibrary::writeCurrentProgram(Dictionary& document) {
    const StoredPreset presets[] = {captureCurrentProgram()};
    StoredPreset::writeAll(document, presets);
}

bool PresetsLibrary::readPrograms(const Dictionary& document) {
    return restorePrograms(StoredPreset::readAll(document));
}

bool PresetsLibrary::readCurrentProgram(const Dictionary& document, int position) {
    const auto presets = StoredPreset::readAll(document);
    // Checked before the resources are touched, so a wrong position changes nothing.
    if (position < 0 || position >= std::ssize(presets)) return false;
    Resources& resources = *Radio::getResources();
    const Resources::Bracket bracket(resources);
    // The resources are read before the values are applied to the modules, and a failure leaves
    // the current preset unchanged. The bracket stays open until the method returns, so it spans
    // the restore as well.
    if (!resources.readResources(document)) return false;
    restoreCurrentProgram(presets[static_cast<std::size_t>(position)]);
    return true;
}

}  // namespace velk
