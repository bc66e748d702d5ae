/*
 * Stores an opaque text, letting the broadcast mode decide in setString() whether a new one is
 * taken and announced.
 */
#include "params/ParameterCustom.h"

#include "storage/Dictionary.h"

namespace velk {

ParameterCustom::ParameterCustom(Module* owner, std::string_view name, std::string_view label)
    : ParameterString(owner, name, label, {}) {}

bool ParameterCustom::setString(std::string_view text, Source source) {
    const ScopedLock lock(getLock());
    // Under Always an equal text goes through again; under Never nothing does.
    if (!shouldBroadcast(text != getString())) return false;
    storeAndBroadcast(text, source);
    return true;
}

void ParameterCustom::read(const Dictionary& definition) {
    // Runs first, so the mode just read already governs the text below.
    Parameter::read(definition);
    if (const auto text = definition.find<std::string>(Dictionary::kValue)) setString(*text, Source::Loaded);
}

void ParameterCustom::write(Dictionary& values) const {
    values.setString(getName(), getString(), getCloneIndex());
}

void ParameterCustom::listenerAdded(Radio* listener) {
    listener->receive(makeMessage(getString().c_str(), 0.0f, Source::Greeting));
}

}  // namespace velk
