/*
 * Keeps one Program for each module and moves values between these, the modules and a
 * StoredPreset. The position in the list of programs is the module's index, both in lookups and in
 * stored values. Most operations on the programs go through one helper that holds the plug-in's
 * lock for the whole pass. Methods call each other with that lock held, so it must be
 * re-enterable. A preset has no programs until they are created, and restoring it before then
 * takes over only id and name.
 */
#include "params/presets/Preset.h"

#include "core/Random.h"
#include "core/Text.h"
#include "plugin/Module.h"
#include "plugin/Plugin.h"

#include <algorithm>
#include <functional>

namespace velk {

Preset::Preset(Plugin& plugin) : plugin_(plugin), lock_(plugin.getLock()), id_(generateId()) {}

// Delegating to the first constructor gives the copy its new id. Both presets belong to the same
// plug-in, so the one lock covers reading the other as well. The programs are copied, not shared.
Preset::Preset(const Preset& other) : Preset(other.plugin_) {
    const ScopedLock lock(lock_);
    category_ = other.category_;
    name_ = other.name_;
    for (const auto& program : other.programs_) programs_.push_back(std::make_unique<Program>(*program));
}

// Names

std::string Preset::generateId() {
    constexpr int kGroupCount = 8;
    std::string id;
    // The padding to four digits keeps every id at 39 characters: 10 becomes "000a".
    for (int group = 0; group < kGroupCount; ++group)
        id += formatString("%s%04x", group == 0 ? "" : "-", static_cast<unsigned>(randomInt(0, 0xffff)));
    return id;
}

std::string Preset::getId() const {
    const ScopedLock lock(lock_);
    return id_;
}

std::string Preset::getCategory() const {
    return getDisplayName(NamePart::Category);
}

std::string Preset::getName() const {
    return getDisplayName(NamePart::Name);
}

void Preset::setName(std::string_view text) {
    const ScopedLock lock(lock_);
    // Each slash overwrites the category, so the last one decides: "A/B/C" gives category "B" and
    // name "C". A leading slash, as in "/Deep", clears the category.
    for (auto slash = text.find('/'); slash != std::string_view::npos; slash = text.find('/')) {
        category_ = text.substr(0, slash);
        text.remove_prefix(slash + 1);
    }
    name_ = text;
}

std::string Preset::getDisplayName(Flags<NamePart> parts) const {
    const ScopedLock lock(lock_);
    std::string text = parts.has(NamePart::Category) ? category_ : std::string();
    // The slash is added only after a category, so a preset without one shows as "Deep", not
    // "/Deep".
    if (parts.has(NamePart::Name)) text += (text.empty() ? "" : "/") + name_;
    if (parts.has(NamePart::ModifiedMark) && isModified()) text += '*';
    return text;
}

// Programs

void Preset::createPrograms() {
    const ScopedLock lock(lock_);
    programs_.clear();
    for (int index = 0; index < plugin_.getModuleCount(); ++index)
        programs_.push_back(std::make_unique<Program>(*plugin_.getModule(index)));
    // Initialization starts once all programs are in the list.
    forEachProgram(&Program::initialize);
}

void Preset::clearPrograms() {
    const ScopedLock lock(lock_);
    programs_.clear();
}

Program* Preset::getProgram(int moduleIndex) const {
    const ScopedLock lock(lock_);
    // A negative index turns into a huge unsigned number, so the one comparison below rejects it
    // too.
    const auto index = static_cast<std::size_t>(moduleIndex);
    return index < programs_.size() ? programs_[index].get() : nullptr;
}

bool Preset::isEmpty() const {
    const ScopedLock lock(lock_);
    return programs_.empty();
}

bool Preset::isModified() const {
    const ScopedLock lock(lock_);
    return std::ranges::any_of(programs_, &Program::isModified);
}

// std::invoke accepts member functions of Program as well as lambdas.
template <class Action> void Preset::forEachProgram(Action action) const {
    const ScopedLock lock(lock_);
    for (const auto& program : programs_) std::invoke(action, *program);
}

void Preset::releasePrograms() {
    forEachProgram(&Program::release);
}

void Preset::setModified(bool modified) {
    forEachProgram([&](Program& program) { program.setModified(modified); });
}

void Preset::revert() {
    forEachProgram([](Program& program) {
        if (program.isModified()) program.revert();
    });
}

void Preset::reset() {
    forEachProgram(&Program::reset);
}

void Preset::storeFromModules() {
    forEachProgram(&Program::storeParameters);
}

void Preset::applyToModules() {
    forEachProgram(&Program::applyParameters);
}

std::set<std::string> Preset::collectResourceNames() const {
    std::set<std::string> names;
    forEachProgram([&](const Program& program) { names.merge(program.collectResourceNames()); });
    return names;
}

// Storage

StoredPreset Preset::capture() const {
    const ScopedLock lock(lock_);
    // The modified mark is left out, because restore() hands this text to setName(), which would
    // make it part of the name.
    StoredPreset stored{id_, getDisplayName({NamePart::Category, NamePart::Name}), {}};
    for (const auto& program : programs_) stored.modules.push_back(program->getValues());
    return stored;
}

void Preset::restore(const StoredPreset& stored) {
    const ScopedLock lock(lock_);
    id_ = stored.id;
    category_.clear();  // A stored name without a category has none, whatever this preset had before.
    setName(stored.name);

    // With three programs and values for two modules, the third program is reset. Values beyond
    // the last program are ignored.
    for (std::size_t index = 0; index < programs_.size(); ++index) {
        if (index < stored.modules.size())
            programs_[index]->setValues(stored.modules[index]);
        else
            programs_[index]->reset();
    }
    // Has to come last, so that the preset ends up unmodified whatever setting the values did.
    setModified(false);
}

}  // namespace velk
