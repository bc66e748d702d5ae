// The shape of the tree: building, copying and searching it. SettingsValues.cpp deals with the values in it.

#include "params/Settings.h"

#include "core/Log.h"
#include "core/Mission.h"
#include "params/ParameterManager.h"
#include "params/ParameterScheduler.h"
#include "plugin/PluginInfo.h"
#include "storage/Dictionary.h"

#include <algorithm>
#include <cinttypes>

namespace velk {

Settings::Settings(Module* owner) : Radio(owner) {
    createHelpers();
}

Settings::Settings(const Settings& other) : Settings(other, other.getOwner()) {}

Settings::Settings(const Settings& other, Module* owner) : Settings(owner) {
    copyFrom(other);
}

Settings& Settings::operator=(const Settings& other) {
    if (this == &other) return *this;
    // The owner comes first, since createHelpers() and copyFrom() both take it from Radio.
    Radio::setOwner(other.getOwner());
    createHelpers();
    copyFrom(other);
    return *this;
}

Settings::~Settings() {
    tuneOutOfAll();
    clear();
}

void Settings::createHelpers() {
    Module* owner = Radio::getOwner();
    parameterManager_ = Mission::hasPluginInfo() ? Mission::getPluginInfo().createParameterManager(owner)
                                                 : std::make_unique<ParameterManager>(owner);
    scheduler_ = std::make_unique<ParameterScheduler>(owner);
}

void Settings::clear() {
    // These are plain pointers into the tree, so they go before the parameters do. A parent's list
    // may hold the same pointers and must be rebuilt by whoever changes this section.
    hostParameters_.clear();
    for (const auto& parameter : parameters_) {
        // A shared parameter lives on, and must not point back to what goes away here.
        if (parameter->getSettings() == this) {
            // Leaves a shared parameter without an owner, so that copyFrom() or setOwner() can
            // give it to another tree.
            if (parameter->getOwner() == Radio::getOwner()) parameter->setOwner(nullptr);
            parameter->setSettings(nullptr);
        }
        if (parameter.unique())
            logLine(LogLevel::Trace, "Settings::0x%" PRIxPTR " : deleting Parameter 0x%" PRIxPTR " (%s)",
                    reinterpret_cast<std::uintptr_t>(this), reinterpret_cast<std::uintptr_t>(parameter.get()),
                    parameter->getName().c_str());
    }
    parameters_.clear();
    children_.clear();
}

// Building

Error Settings::load(const File& file) {
    constexpr auto kLocation = "class velk::Error __thiscall velk::Settings::load(class velk::File &)";
    Dictionary document;
    if (!document.load(file)) return ErrorImportFailed(kLocation, file);
    define(document);
    return NoError();
}

void Settings::define(const Dictionary& document) {
    if (const auto content = document.getArray("parameters")) readContent(*content);
    // Done after the whole tree is read, since the list gathers parameters from all levels.
    rebuildHostList();
}

void Settings::readContent(const Dictionary& content) {
    for (const auto& element : content.getChildren("section")) {
        auto section = std::make_unique<Settings>(getOwner());
        // Joined before any parameter is added, because addParameter() passes this lock on; the
        // sections and parameters read here thus end up under one lock.
        section->shareLockWith(*this);
        section->setKey({element->getAttribute("name")});
        // addChild() returns the section that the map holds, so when the key is already taken the
        // new section is dropped and its content is read into the older one.
        addChild(std::move(section)).readContent(*element);
    }
    for (const auto& element : content.getChildren()) {
        auto parameter = parameterManager_->createFromDictionary(*element);
        // An element of unknown class is skipped, but an unknown type of a known class throws and
        // ends the reading.
        if (!parameter) continue;
        parameter->read(*element);
        // Follows read(), so that a value from the user's preferences replaces the definition's,
        // and the baseline for saving is taken after both.
        parameter->initialize();
        addParameter(std::move(parameter));
    }
}

Settings& Settings::addChild(std::unique_ptr<Settings> child) {
    child->parent_ = this;
    const SectionKey key = child->key_;
    return *children_.try_emplace(key, std::move(child)).first->second;
}

void Settings::addParameter(std::unique_ptr<Parameter> parameter) {
    parameter->shareLockWith(*this);
    parameters_.emplace_back(std::move(parameter));
}

void Settings::cloneSection(std::string_view name, int count) {
    const Settings* original = findSection(name);
    if (!original) throw std::string(name);

    for (int cloneIndex = 1; cloneIndex <= count; ++cloneIndex) {
        auto clone = std::make_unique<Settings>(*original);
        // The key must be complete before addChild() files the section under it. A count of 2 adds
        // clones 1 and 2 beside the original.
        clone->setCloneIndex(cloneIndex);
        original->parent_->addChild(std::move(clone));
    }
    rebuildHostList();
}

void Settings::copyFrom(const Settings& other) {
    if (this == &other) return;
    clear();
    // The copy uses the same lock as the original, and passes it on to the parameters added below.
    shareLockWith(other);
    key_ = other.key_;
    stepped_ = other.stepped_;

    Module* owner = Radio::getOwner();
    for (const auto& [key, child] : other.children_) addChild(std::make_unique<Settings>(*child, owner));
    for (const auto& parameter : other.parameters_) {
        // A shared parameter is one object in both trees and keeps an owner it already has; the
        // others are copied and go to this tree's owner.
        if (isShared(parameter->getScope())) {
            if (!parameter->getOwner()) parameter->setOwner(owner);
            parameters_.push_back(parameter);
        } else {
            addParameter(parameterManager_->createCopy(*parameter));
            parameters_.back()->setOwner(owner);
        }
    }
    rebuildHostList();
}

// Life cycle

void Settings::initialize() {
    for (const auto& parameter : parameters_) {
        parameter->setOwner(getOwner());
        parameter->initialize();
    }
    for (const auto& [key, child] : children_) child->initialize();

    // A module's mapped controllers are scheduled at its root, on the audio thread.
    if (!parent_ && getOwner())
        for (const Parameter* parameter : hostParameters_) scheduler_->prepare(parameter->getName());
}

void Settings::release() {
    for (const auto& parameter : parameters_) parameter->release();
    for (const auto& [key, child] : children_) child->release();
}

void Settings::setOwner(Module* owner) {
    if (owner == getOwner()) return;
    Radio::setOwner(owner);
    // A parameter of Scope::Module keeps the owner it has.
    for (const auto& parameter : parameters_)
        if (parameter->getScope() != Scope::Module || !parameter->getOwner()) parameter->setOwner(owner);
    for (const auto& [key, child] : children_) child->setOwner(owner);
}

// Searching

Settings* Settings::getRoot() {
    return parent_ ? parent_->getRoot() : this;
}

std::string Settings::getDisplayPath() const {
    if (!parent_) return {};
    std::string path = parent_->getDisplayPath();
    // A section with a unique name adds nothing. The second of two namesakes (index 1) inside the
    // first of two others (index 0) gives "1.2".
    if (hasNamesake()) path += (path.empty() ? "" : ".") + std::to_string(getCloneIndex() + 1);
    return path;
}

bool Settings::hasNamesake() const {
    const auto sameName = [this](const auto& sibling) { return sibling.first.name == key_.name; };
    // The count includes this section itself, hence more than one. The root has no parent to ask,
    // so getDisplayPath() returns before calling this for it.
    return std::ranges::count_if(parent_->children_, sameName) > 1;
}

Parameter* Settings::findParameter(std::string_view name, int cloneIndex) const {
    // Index 0 accepts every section; another index must be the section's own. Below a section that
    // does not match, the search still goes on.
    if (cloneIndex == 0 || cloneIndex == key_.cloneIndex)
        for (const auto& parameter : parameters_)
            if (parameter->getName() == name) return parameter.get();
    for (const auto& [key, child] : children_)
        if (Parameter* found = child->findParameter(name, cloneIndex)) return found;
    return nullptr;
}

Parameter* Settings::findParameterByDisplayName(std::string_view displayName, std::size_t budget) const {
    for (const auto& parameter : parameters_)
        if (parameter->getDisplayName(budget) == displayName) return parameter.get();
    for (const auto& [key, child] : children_)
        if (Parameter* found = child->findParameterByDisplayName(displayName, budget)) return found;
    return nullptr;
}

Settings* Settings::findSection(std::string_view name, int cloneIndex) const {
    // All direct children are tried before going deeper, so a near section wins over a nested one
    // with the same name and index.
    for (const auto& [key, child] : children_)
        if (key.name == name && key.cloneIndex == cloneIndex) return child.get();
    for (const auto& [key, child] : children_)
        if (Settings* found = child->findSection(name, cloneIndex)) return found;
    return nullptr;
}

int Settings::countParameters() const {
    auto count = static_cast<int>(parameters_.size());
    for (const auto& [key, child] : children_) count += child->countParameters();
    return count;
}

// The host's list

Parameter* Settings::getHostParameter(int index) const {
    return index >= 0 && index < getHostParameterCount() ? hostParameters_[static_cast<std::size_t>(index)] : nullptr;
}

int Settings::getHostIndex(const Parameter* parameter) const {
    // A parameter that is not in the list gives the list's size, one past the last index.
    return static_cast<int>(std::ranges::find(hostParameters_, parameter) - hostParameters_.begin());
}

void Settings::rebuildHostList() {
    hostParameters_.clear();
    collectHostParameters(hostParameters_);
    // Parameters of a later version go behind, so adding them does not shift the index of older
    // ones; within a version the tree's order stays. Versions 1, 2, 1 of A, B, C give A, C, B.
    std::ranges::stable_sort(hostParameters_, {}, &Parameter::getVersion);
}

void Settings::collectHostParameters(std::vector<Parameter*>& list) {
    for (const auto& parameter : parameters_) {
        // Done for every parameter, whatever its flags. A shared one points to the section that
        // collected it last, which is what clear() checks.
        parameter->setSettings(this);
        if (parameter->testFlags({ParameterFlag::Automatable, ParameterFlag::Export})) list.push_back(parameter.get());
    }
    for (const auto& [key, child] : children_) child->collectHostParameters(list);
}

}  // namespace velk
