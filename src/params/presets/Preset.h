#pragma once

#include "core/Flags.h"
#include "params/presets/Program.h"
#include "params/presets/StoredPreset.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class CriticalSection;
class Plugin;

/// The pieces of a preset's display name: "Category/Name*".
enum class NamePart : unsigned { Category = 1, Name = 2, ModifiedMark = 4 };

/// What a host calls a program: a name, an identity that survives renaming, and one Program for each module.
/// [any thread] Every operation takes the plug-in's lock.
class Preset {
public:
    /// Has a new id, and no programs yet.
    explicit Preset(Plugin& plugin);
    /// The copy gets an id of its own.
    Preset(const Preset& other);
    Preset& operator=(const Preset&) = delete;

    [[nodiscard]] std::string getId() const;
    [[nodiscard]] std::string getCategory() const;
    [[nodiscard]] std::string getName() const;
    /// "Bass/Deep" sets the category as well; a name alone keeps it.
    void setName(std::string_view text);
    [[nodiscard]] std::string getDisplayName(Flags<NamePart> parts) const;

    /// Replaces the programs by one empty program for each module.
    void createPrograms();
    void clearPrograms();
    void releasePrograms();
    /// Null when out of range. Valid while the caller holds the plug-in's lock.
    [[nodiscard]] Program* getProgram(int moduleIndex) const;
    [[nodiscard]] bool isEmpty() const;

    [[nodiscard]] bool isModified() const;
    void setModified(bool modified);
    /// Changes the stored values only; applyToModules() makes it heard.
    void revert();
    void reset();
    void storeFromModules();
    void applyToModules();

    [[nodiscard]] StoredPreset capture() const;
    /// Takes over id, category, name and values, unmodified. A module for which there are no values is reset.
    void restore(const StoredPreset& stored);
    /// From and to a "program" element.
    void read(const Dictionary& program) { restore(StoredPreset::read(program)); }
    void write(Dictionary& program) const { capture().write(program); }

    [[nodiscard]] std::set<std::string> collectResourceNames() const;

    /// Eight random groups of four hexadecimal digits, joined by hyphens.
    [[nodiscard]] static std::string generateId();

private:
    template <class Action> void forEachProgram(Action action) const;

    Plugin& plugin_;
    CriticalSection& lock_;
    std::string id_;
    std::string category_;
    std::string name_;
    std::vector<std::unique_ptr<Program>> programs_;
};

}  // namespace velk
