/*
 * Holds one module's values as shared, unchanging dictionaries and moves them between the module's
 * settings, a document and the values to revert to. storeParameters() and applyParameters() are
 * the two directions to and from the module, read() and write() those of a document. Several
 * methods call others while holding the module's lock, so that lock must be re-entrant. Parameter
 * messages reach receive(), which sets the modified mark.
 */
#include "params/presets/Program.h"

#include "params/Settings.h"
#include "plugin/Module.h"
#include "plugin/Plugin.h"
#include "storage/Dictionary.h"

namespace velk {
namespace {

constexpr std::string_view kParameters = "parameters";

}  // namespace

Program::Program(Module& owner) : Radio(&owner) {
    shareLockWith(owner);
}

Program::Program(const Program& other) : Radio(other) {
    // Comes before the assignment, which takes the lock through getLock().
    shareLockWith(other);
    *this = other;
}

Program& Program::operator=(const Program& other) {
    if (this == &other) return *this;
    const ScopedLock lock(getLock());
    current_ = other.current_;
    saved_ = other.saved_;
    modified_ = other.modified_;
    return *this;
}

void Program::storeParameters() {
    // A fresh dictionary each time: the previous one may also be held by saved_ or by a caller of
    // getValues(), whose values must not change.
    const auto values = makeShared<Dictionary>();
    values->setName(kParameters);

    const ScopedLock lock(getLock());
    getSettings()->writeValues(*values, Scope::Module);
    current_ = values;
}

void Program::applyParameters() {
    const ScopedLock lock(getLock());
    // The local pointer keeps the dictionary alive even if current_ is replaced during the call.
    if (const StoredValues values = current_) getSettings()->readValues(*values, Scope::Module);
}

void Program::reset() {
    const ScopedLock lock(getLock());
    getSettings()->resetParameters();
    // current_ keeps the values from before the reset until storeParameters() is called.
    modified_ = true;
}

StoredValues Program::getValues() const {
    const ScopedLock lock(getLock());
    return current_;
}

void Program::setValues(StoredValues values) {
    const ScopedLock lock(getLock());
    current_ = std::move(values);
    // Saved as they are, inside a document of the current form, these could not be read again. The module translates.
    if (current_ && current_->readsLegacyForm()) {
        applyParameters();
        storeParameters();
    }
    // Last, so that saved_ takes the translated values and not the legacy ones.
    setModified(false);
}

void Program::read(const Dictionary& module) {
    setValues(readValues(module));
}

void Program::write(Dictionary& module) const {
    writeValues(module, getValues());
}

StoredValues Program::readValues(const Dictionary& module) {
    const auto element = module.getArray(kParameters);
    return element ? makeShared<Dictionary>(*element) : nullptr;
}

void Program::writeValues(Dictionary& module, const StoredValues& values) {
    if (values) module.appendCopy(*values);
}

bool Program::isModified() const {
    const ScopedLock lock(getLock());
    return modified_;
}

void Program::setModified(bool modified) {
    const ScopedLock lock(getLock());
    modified_ = modified;
    // With A stored and the mark cleared, then B stored after an edit, revert() brings back A.
    if (!modified) saved_ = current_;
}

void Program::revert() {
    const ScopedLock lock(getLock());
    setValues(saved_);
}

bool Program::receive(const Message& message) {
    const auto* change = message.as<ParameterMessage>();
    if (!change) return Radio::receive(message);

    const Parameter* parameter = getSettings()->findParameter(change->name, change->cloneIndex);
    const bool isProgramValue =
        parameter && parameter->testFlags(ParameterFlag::Export) && parameter->getRealm() == Realm::Program;
    // Applying loaded values must not count as an edit. Such a change is still reported as
    // handled.
    if (isProgramValue && change->source != Source::Loaded) {
        setModified(true);
        if (Plugin* plugin = getPlugin()) plugin->setModified(true);
    }
    return true;
}

}  // namespace velk
