/*
 * Holds a text under two locks: the parameter's lock keeps storing and announcing in one order,
 * while the text's own mutex covers just the characters, so getString() waits for no listener.
 */
#include "params/ParameterString.h"

#include "storage/Dictionary.h"

namespace velk {

ParameterString::ParameterString(Module* owner, std::string_view name, std::string_view label, std::string_view text)
    : ParameterOpaque(owner, name, label), text_(text) {}

// A mutex cannot be copied, hence this constructor; getString() takes the other's text under its
// mutex.
ParameterString::ParameterString(const ParameterString& other) : ParameterOpaque(other), text_(other.getString()) {}

std::string ParameterString::getString() const {
    const std::scoped_lock lock(textMutex_);
    return text_;
}

bool ParameterString::setText(std::string_view text, Source source) {
    setString(text, source);
    return true;
}

void ParameterString::storeAndBroadcast(std::string_view text, Source source) {
    const std::string announced(text);  // Stays whole even if a listener sets the text again.
    const ScopedLock lock(getLock());
    {
        // Released before the broadcast, since a listener may call getString() and std::mutex is
        // not recursive.
        const std::scoped_lock textLock(textMutex_);
        text_ = announced;
    }
    broadcast(makeMessage(announced.c_str(), 0.0f, source));
}

void ParameterString::broadcastValue() {
    const ScopedLock lock(getLock());
    // The temporary string lives until broadcast() returns, which keeps the message's pointer
    // valid.
    broadcast(makeMessage(getString().c_str(), 0.0f, Source::Internal));
}

void ParameterString::readValue(const Dictionary& entry) {
    setString(entry.getString(Dictionary::kValue), Source::Loaded);
}

}  // namespace velk
