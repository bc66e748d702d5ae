#pragma once

#include "core/SharedPtr.h"
#include "params/presets/Preset.h"
#include "params/presets/StoredPreset.h"

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class CriticalSection;
class Dictionary;
class File;
class Plugin;

/// The presets by category and name, for menus. Of several with the same name, the last one is listed.
struct CategoryNode {
    std::map<std::string, CategoryNode> children;
    std::map<std::string, int> entries;  ///< From a preset's name to its program index.
};

/// The presets that a plug-in offers, the current one, and the favourites. After initPrograms() it is never empty.
///
/// [any thread] Every operation takes the plug-in's lock, and what it hands out stays valid whatever another thread
/// does to the list. An index out of range changes nothing.
class PresetsLibrary {
public:
    static constexpr int kNone = -1;

    /// Does not use the plug-in yet, so that it can be one of its bases.
    explicit PresetsLibrary(Plugin& plugin) : plugin_(plugin) {}
    PresetsLibrary(const PresetsLibrary&) = delete;
    PresetsLibrary& operator=(const PresetsLibrary&) = delete;
    virtual ~PresetsLibrary();

    /// Starts over with one nameless preset.
    virtual void initPrograms();
    /// Gives every preset new, empty programs.
    virtual void refreshPrograms();
    virtual void release() {}

    [[nodiscard]] virtual int getProgramCount() const;
    /// Null when out of range.
    [[nodiscard]] SharedPtr<Preset> getPreset(int index) const;
    [[nodiscard]] SharedPtr<Preset> getCurrentPreset() const;
    [[nodiscard]] int getCurrentProgramIndex() const;
    /// Without the category; empty when out of range.
    [[nodiscard]] std::string getProgramName(int index) const;
    [[nodiscard]] std::string getCurrentProgramName() const;
    [[nodiscard]] CategoryNode getCategoryIndex() const;
    /// The neighbours of the current preset in the menu, wrapping around.
    [[nodiscard]] int getPreviousProgram() const;
    [[nodiscard]] int getNextProgram() const;

    /// The plug-in's way to select a program and announce it. The library calls it with the lock held.
    virtual void setCurrentProgram(int /*index*/) {}
    /// Stores the current preset from the modules and applies the other. Tells nobody.
    void selectProgram(int index);
    /// Moves on from a preset without programs to the first that has some; returns the index current afterwards.
    int selectNonEmptyProgram();

    [[nodiscard]] bool isModified() const;
    /// False clears the mark of every preset; true is only of interest to the plug-in.
    virtual void setModified(bool modified);

    /// Appends a copy, which for the current preset is of what is heard now. Returns the last index.
    int duplicateProgram(int index, std::string_view name);
    /// The only preset stays. When the current index or preset changes, setCurrentProgram() announces it.
    void deleteProgram(int index);
    /// The target takes the source's id and values.
    void copyProgram(int sourceIndex, int targetIndex, std::string_view name);
    void renameProgram(int index, std::string_view name);
    void renameCurrentProgram(std::string_view name);

    [[nodiscard]] int getFavoriteCount() const;
    /// kNone for an empty slot.
    [[nodiscard]] int getFavoriteProgram(int slot) const;
    /// The lowest slot that holds the program, or kNone.
    [[nodiscard]] int getFavoriteSlot(int programIndex) const;
    [[nodiscard]] int getCurrentFavoriteSlot() const;
    void setFavorite(int slot, int programIndex);
    void storeFavorite(int slot);
    /// As storeFavorite(), and a slot that held the current preset takes what this one held.
    void swapIntoFavorite(int slot);
    void selectFavorite(int slot);

    // The quick half of saving and restoring; StoredPreset does the slow half without the lock. Capturing stores the
    // current preset from the modules first.
    [[nodiscard]] std::vector<StoredPreset> capturePrograms();
    [[nodiscard]] StoredPreset captureCurrentProgram();
    /// Replaces the list and applies the preset at `currentIndex`, or else the first. Tells nobody. An empty list is
    /// refused.
    bool restorePrograms(std::span<const StoredPreset> presets, int currentIndex = 0);
    /// Replaces the current preset, applies it and calls setModified().
    void restoreCurrentProgram(const StoredPreset& preset);

    // Both halves in one step, for the "programs" element of a document. A refusal changes nothing.
    void writePrograms(Dictionary& document);
    void writeCurrentProgram(Dictionary& document);
    bool readPrograms(const Dictionary& document);
    bool readCurrentProgram(const Dictionary& document, int position);

    void writeFavorites(Dictionary& document) const;
    /// Reads only as many slots as the library has. False without a "favorites" element.
    bool readFavorites(const Dictionary& document);

    /// Adds the ids of the samples that the presets refer to.
    void collectResourceNames(std::set<std::string>& names) const;

    [[nodiscard]] static File getFactoryPresetsFile();

private:
    [[nodiscard]] CriticalSection& getLibraryLock() const;
    [[nodiscard]] std::vector<int> getMenuOrder() const;
    void storeCurrentPreset();
    /// Makes the preset, or else the first, current without storing the one before.
    void applyPreset(int index);

    Plugin& plugin_;
    std::vector<SharedPtr<Preset>> presets_;
    int current_ = 0;
    std::map<int, int> favorites_;  ///< From a slot to a program index.
};

}  // namespace velk
