/*
 * Tracks which entry of a label list is selected. Host values, stored entries, preferences and
 * messages end in setIndex(), which drops repeats and indexes beyond the list, then stores and
 * broadcasts under the plug-in's lock. The label texts have a mutex of their own. A persistent
 * choice goes through read(), initialize() and release() in that order: the list is built, the
 * saved index is taken, and a changed one is written back.
 */
#include "params/ParameterChoice.h"

#include "core/Mission.h"
#include "storage/Dictionary.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {

ParameterChoice::ParameterChoice(Module* owner, std::string_view name, std::string_view label)
    : Parameter(owner, name, label) {}

// Written out because neither a mutex nor an atomic can be copied; the copy gets a fresh mutex and
// reads the labels under the other's.
ParameterChoice::ParameterChoice(const ParameterChoice& other)
    : Parameter(other), labels_(other.copyLabels()), index_(other.getIndex()), defaultIndex_(other.defaultIndex_),
      persistedIndex_(other.persistedIndex_) {}

ParameterChoice::~ParameterChoice() {
    ParameterChoice::release();
}

void ParameterChoice::setIndex(unsigned index, Source source) {
    const ScopedLock lock(getLock());
    // Also catches negative numbers cast by a caller: -1 becomes the largest unsigned value.
    if (index == index_ || index >= labels_.size()) return;
    index_ = index;
    broadcast(describeValue(source));
}

float ParameterChoice::getNormalized() const {
    const int count = getStepCount();
    return count < 2 ? 0.0f : static_cast<float>(index_) / static_cast<float>(count - 1);
}

void ParameterChoice::setNormalized(float normalized, Source source) {
    // NaN would reach the integer cast, and an empty list would turn the bounds of clamp() around;
    // both are undefined.
    if (!std::isfinite(normalized) || labels_.empty()) return;
    const auto count = static_cast<float>(labels_.size());
    // With four entries 0.3 gives 1.2 and selects 1, while 1.0 gives 4 and is clamped to 3. A
    // value from getNormalized() leads back to its entry: index 1 reads as 0.333, which gives
    // 1.33.
    setIndex(static_cast<unsigned>(std::clamp(count * normalized, 0.0f, count - 1.0f)), source);
}

float ParameterChoice::getStep() const {
    const int count = getStepCount();
    return count < 2 ? 0.0f : 1.0f / static_cast<float>(count - 1);
}

// Labels

std::string ParameterChoice::getLabelAt(unsigned index) const {
    const std::scoped_lock lock(labelsMutex_);
    return index < labels_.size() ? labels_[index] : std::string();
}

void ParameterChoice::setLabelAt(unsigned index, std::string_view label) {
    const std::scoped_lock lock(labelsMutex_);
    if (index < labels_.size()) labels_[index] = label;
}

std::vector<std::string> ParameterChoice::copyLabels() const {
    const std::scoped_lock lock(labelsMutex_);
    return labels_;
}

void ParameterChoice::addLabel(std::string_view label) {
    labels_.emplace_back(label);
    broadcastValue();  // The normalised value depends on the number of entries.
}

std::string ParameterChoice::getText() const {
    return getLabelAt(index_);
}

bool ParameterChoice::setText(std::string_view text, Source /*source*/) {
    setLabelAt(index_, text);
    return true;
}

// Definition and storage

void ParameterChoice::read(const Dictionary& definition) {
    Parameter::read(definition);
    if (const auto list = definition.getArray("values")) {
        labels_.clear();
        // addLabel() broadcasts while the list grows, so the old index must be gone before the
        // first entry arrives.
        index_ = 0;
        defaultIndex_ = 0;
        readEntries(*list);
    }
    // Has to follow the entries, since setIndex() refuses an index that the list does not reach
    // yet.
    readValue(definition);
    if (const auto index = definition.find<unsigned>("defval")) setDefaultIndex(*index);
    if (const auto unit = definition.find<std::string>("unit")) setUnit(*unit);

    // A top-level preference overrides the definition; initialize() then prefers the choice of the last run.
    if (!testFlags(ParameterFlag::Persistent)) return;
    if (const auto index = Mission::getUserPreferences().getInt(getName()))
        setIndex(static_cast<unsigned>(*index), Source::Loaded);
}

void ParameterChoice::readValue(const Dictionary& entry) {
    if (const auto index = entry.find<unsigned>(Dictionary::kValue)) setIndex(*index, Source::Loaded);
}

void ParameterChoice::write(Dictionary& values) const {
    values.setUnsigned(getName(), index_, getCloneIndex());
}

void ParameterChoice::initialize() {
    const auto store = openPersistentValues(Preferences::Mode::Create);
    if (const auto index = store ? store->getInt(getName()) : std::nullopt)
        setIndex(static_cast<unsigned>(*index), Source::Internal);
    // Noted even when nothing was stored, so that release() counts only changes made after this
    // point.
    persistedIndex_ = index_;
}

void ParameterChoice::release() {
    const unsigned index = index_;
    // exchange() records the index and yields the former one, so a second call, as from the
    // destructor, finds no change.
    if (const auto store = openForSaving(std::exchange(persistedIndex_, index) != index))
        store->setInt(Parameter::getName(), static_cast<int>(index));
}

// Messages

bool ParameterChoice::receive(const Message& message) {
    // A data word of 0 means that the sender gave none.
    const auto* request = message.as<ParameterMessage>(ParameterCode::ValueChanged);
    if (request && request->data.asBool()) setIndex(static_cast<unsigned>(request->data.asInt()), request->source);
    return false;
}

void ParameterChoice::broadcastValue() {
    const ScopedLock lock(getLock());
    broadcast(describeValue(Source::Internal));
}

void ParameterChoice::listenerAdded(Radio* listener) {
    listener->receive(describeValue(Source::Greeting));
}

ParameterMessage ParameterChoice::describeValue(Source source) {
    return makeMessage(getIndex(), getNormalized(), source);
}

}  // namespace velk
