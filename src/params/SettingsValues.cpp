// The values in the tree: reading, setting, storing and restoring them.

#include "params/Settings.h"

#include "core/Text.h"
#include "params/ParameterEnum.h"
#include "params/ParameterScheduler.h"
#include "params/ParameterString.h"
#include "params/ParameterValue.h"
#include "storage/Dictionary.h"

namespace velk {
namespace {

// The class must match exactly and nothing is converted: getFloat() on a long parameter gives 0. A
// null parameter fails both casts as well, so callers can pass on the result of a lookup
// unchecked.
template <class T> T getNumber(const Parameter* parameter) {
    if (const auto* number = dynamic_cast<const ParameterValue<T>*>(parameter)) return number->getValue();
    if (const auto* choice = dynamic_cast<const ParameterEnum<T>*>(parameter)) return choice->getValue();
    return {};
}

// A numeric parameter must have exactly type T, but a choice is reached through its untyped base.
// So setBool() can also move a choice of another type, with true as index 1. Float choices are
// left out.
template <class T> void setNumber(Parameter* parameter, T value, Source source) {
    if (auto* number = dynamic_cast<ParameterValue<T>*>(parameter))
        number->setValue(value, source);
    else if (auto* choice = dynamic_cast<ParameterChoice*>(parameter);
             choice && choice->getType() != ParameterType::Float)
        choice->setIndex(static_cast<unsigned>(value), source);
}

// The scope always has to match; Selection::All only waives the export flag.
bool isSelected(const Parameter& parameter, Scope scope, Selection selection) {
    return parameter.getScope() == scope && (selection == Selection::All || parameter.testFlags(ParameterFlag::Export));
}

}  // namespace

// One value

bool Settings::getBool(ParameterKey key) const {
    return getNumber<bool>(findParameter(key.name, key.cloneIndex));
}

long Settings::getLong(ParameterKey key) const {
    return getNumber<long>(findParameter(key.name, key.cloneIndex));
}

float Settings::getFloat(ParameterKey key) const {
    return getNumber<float>(findParameter(key.name, key.cloneIndex));
}

// Works for a parameter of any type, and looks the name up with clone index 0, which finds the
// first one in any section.
float Settings::getNormalizedValue(std::string_view name) const {
    const Parameter* parameter = findParameter(name);
    return parameter ? parameter->getNormalized() : 0.0f;
}

void Settings::setBool(ParameterKey key, bool value, Source source) {
    setNumber(findParameter(key.name, key.cloneIndex), value, source);
}

void Settings::setLong(ParameterKey key, long value, Source source) {
    setNumber(findParameter(key.name, key.cloneIndex), value, source);
}

void Settings::setString(ParameterKey key, std::string_view text, Source source) {
    if (auto* parameter = find<ParameterString>(key.name, key.cloneIndex)) parameter->setString(text, source);
}

bool Settings::receive(const Message& message) {
    // A parameter message counts as handled even when no parameter bears the name; only other
    // kinds of message go on to Radio.
    const auto* change = message.as<ParameterMessage>();
    if (!change) return Radio::receive(message);
    if (Parameter* parameter = findParameter(change->name, change->cloneIndex))
        parameter->setNormalized(change->value, Source::Internal);
    return true;
}

// All values

void Settings::writeValues(Dictionary& values, Scope scope, Selection selection) const {
    // Each section below locks again while this lock is held, so the lock must let the same thread
    // in more than once.
    const ScopedLock lock(getLock());
    for (const auto& parameter : parameters_)
        if (isSelected(*parameter, scope, selection)) parameter->write(values);

    for (const auto& [key, child] : children_) {
        // readEntries() filters the name in the same way. Both must change together, or stored
        // sections are no longer found.
        const auto element = values.addDictionary(filterCharacters(key.name));
        if (key.cloneIndex != 0) element->setAttribute(Dictionary::kClone, static_cast<unsigned>(key.cloneIndex));
        // The selection is not passed on, so the default, Exported, holds from here down.
        child->writeValues(*element, scope);
    }
}

void Settings::readValues(const Dictionary& values, Scope scope, Selection selection) {
    readEntries(values, scope, selection, std::nullopt);
}

void Settings::copyValues(const Settings& other) {
    // The values travel through a temporary dictionary. The other section's lock is released
    // before ours is taken. Parameters below the first level that are not exported are neither
    // copied nor reset.
    Dictionary values;
    other.writeValues(values, Scope::Module, Selection::All);
    // The top entries bear the other section's clone index; looked up by ours, they would seem to be missing.
    readEntries(values, Scope::Module, Selection::All, other.getCloneIndex());
}

void Settings::readEntries(const Dictionary& values, Scope scope, Selection selection, std::optional<int> entryClone) {
    const ScopedLock lock(getLock());
    for (const auto& parameter : parameters_) {
        if (!isSelected(*parameter, scope, selection)) continue;
        // When clone 3 takes the values of clone 0, entryClone is 0 and replaces each parameter's
        // own index. Without it the lookup would miss and reset the parameter.
        if (const auto entry =
                values.getDictionary(parameter->getName(), entryClone.value_or(parameter->getCloneIndex())))
            parameter->readValue(*entry);
        else
            parameter->reset(Source::Loaded);
    }
    // Sections below are found by their own keys, as entryClone concerns the top entries alone.
    // That is why copyValues() needs two trees of the same shape.
    for (const auto& [key, child] : children_)
        if (const auto element = values.getDictionary(filterCharacters(key.name), key.cloneIndex))
            child->readValues(*element, scope);
}

void Settings::broadcastValues() {
    const ScopedLock lock(getLock());
    for (const auto& parameter : parameters_) parameter->broadcastValue();
    for (const auto& [key, child] : children_) child->broadcastValues();
}

void Settings::resetParameters() {
    const ScopedLock lock(getLock());
    // Parameters of a shared scope belong to other copies of the tree too, and a reset here would
    // change them there.
    for (const auto& parameter : parameters_)
        if (!isShared(parameter->getScope())) parameter->reset(Source::Internal);
}

// The schedule

void Settings::schedule(std::string_view name, int frameOffset, float value) {
    const ScopedLock lock(getLock());
    scheduler_->schedule(name, frameOffset, value);
}

std::optional<float> Settings::lookupSchedule(std::string_view name, int frameOffset) const {
    const ScopedLock lock(getLock());
    return scheduler_->lookup(name, frameOffset);
}

void Settings::clearSchedule() {
    const ScopedLock lock(getLock());
    scheduler_->clear();
}

}  // namespace velk
