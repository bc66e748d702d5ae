/*
 * Stores a free text and compares it with a baseline to learn whether this instance changed it.
 * initialize() sets the baseline, so it has to follow read(), or a text from the definition would
 * count as a change; release() moves it on.
 */
#include "params/ParameterText.h"

#include "storage/Dictionary.h"

namespace velk {

ParameterText::ParameterText(Module* owner, std::string_view name, std::string_view label, std::string_view text)
    : ParameterString(owner, name, label, text) {}

ParameterText::~ParameterText() {
    ParameterText::release();
}

bool ParameterText::setString(std::string_view text, Source source) {
    storeAndBroadcast(text, source);
    return true;
}

void ParameterText::read(const Dictionary& definition) {
    Parameter::read(definition);
    readValue(definition);
}

void ParameterText::write(Dictionary& values) const {
    values.setString(getName(), getString(), getCloneIndex(), Dictionary::Write::Append);
}

void ParameterText::initialize() {
    persistedText_ = getString();
}

void ParameterText::release() {
    std::string text = getString();
    const bool changed = text != persistedText_;
    // Moved on before saving, so that the release() in the destructor sees no change if the text
    // is still the one released earlier.
    persistedText_ = text;
    if (const auto store = openForSaving(changed)) store->setString(Parameter::getName(), text);
}

}  // namespace velk
