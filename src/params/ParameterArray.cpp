/*
 * Keeps a list in order under the plug-in's lock and converts it to and from one text. Reading
 * splits the text, scans each piece and passes it to addItem(), which finds the place and
 * announces the change; writing joins the printed items again. What differs between words and key
 * ranges sits in the overloads of precedes(), printItem() and scanItem(), so another item type
 * needs its own three and an instantiation at the end.
 */
#include "params/ParameterArray.h"

#include "storage/Dictionary.h"

#include <algorithm>
#include <concepts>
#include <sstream>

namespace velk {
namespace {

constexpr char kSeparator = '|';

bool precedes(const std::string& a, const std::string& b) {
    return a < b;
}

bool precedes(Range<short> a, Range<short> b) {
    // Both ends must be lower, so nested ranges have no order: neither of 36:59 and 40:45 precedes
    // the other.
    return a.low < b.low && a.high < b.high;
}

std::string printItem(const std::string& word) {
    return word;
}

std::string printItem(Range<short> keys) {
    return std::to_string(keys.low) + ":" + std::to_string(keys.high);
}

/// An empty piece is an empty word.
bool scanItem(std::istream& piece, std::string& word) {
    piece >> word;
    return true;
}

bool scanItem(std::istream& piece, Range<short>& keys) {
    piece >> keys.low;
    // Skips the one character between the numbers. If either number is missing, the final read
    // fails and addItemsOf() leaves the piece out.
    piece.ignore();
    return static_cast<bool>(piece >> keys.high);
}

}  // namespace

template <class T>
ParameterArray<T>::ParameterArray(Module* owner, std::string_view name, std::string_view label)
    : ParameterOpaque(owner, name, label) {}

template <class T> ParameterType ParameterArray<T>::getType() const {
    return std::same_as<T, std::string> ? ParameterType::String : ParameterType::KeyRanges;
}

template <class T> int ParameterArray<T>::getStepCount() const {
    const ScopedLock lock(getLock());
    return static_cast<int>(items_.size());
}

template <class T> T ParameterArray<T>::getItem(unsigned index) const {
    const ScopedLock lock(getLock());
    return items_.at(index);
}

template <class T> unsigned ParameterArray<T>::addItem(const T& item, Source source) {
    const ScopedLock lock(getLock());
    // An equal item lands after those already there.
    const auto place = std::ranges::find_if(items_, [&](const T& other) { return precedes(item, other); });
    // Taken before the insertion, which may invalidate the iterator.
    const auto position = static_cast<unsigned>(place - items_.begin());
    items_.insert(place, item);
    broadcast(makeMessage(items_.size() - 1, 0.0f, source));
    return position;
}

template <class T> void ParameterArray<T>::setItem(unsigned index, const T& item, Source source) {
    const ScopedLock lock(getLock());
    if (index < items_.size()) items_[index] = item;
    broadcast(makeMessage(index, 0.0f, source));
}

template <class T> void ParameterArray<T>::removeItem(unsigned index) {
    const ScopedLock lock(getLock());
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

template <class T> void ParameterArray<T>::read(const Dictionary& definition) {
    Parameter::read(definition);
    addItemsOf(definition);
}

template <class T> void ParameterArray<T>::readValue(const Dictionary& entry) {
    // Held across clearing and refilling, so no other thread that takes the lock sees a
    // half-filled list. addItem() takes it again, so the lock must allow that on one thread.
    const ScopedLock lock(getLock());
    items_.clear();
    addItemsOf(entry);
}

template <class T> void ParameterArray<T>::addItemsOf(const Dictionary& entry) {
    std::istringstream text(entry.getString(Dictionary::kValue));
    for (std::string piece; std::getline(text, piece, kSeparator);) {
        std::istringstream stream(piece);
        if (T item; scanItem(stream, item)) addItem(item, Source::Loaded);
    }
}

template <class T> void ParameterArray<T>::write(Dictionary& values) const {
    const ScopedLock lock(getLock());
    std::string text;
    for (const T& item : items_) {
        if (!text.empty()) text += kSeparator;
        text += printItem(item);
    }
    values.setString(getName(), text, getCloneIndex(), Dictionary::Write::Append);
}

template <class T> void ParameterArray<T>::listenerAdded(Radio* listener) {
    // A greeting carries the number of items, not an index: 3 for three items, where adding the
    // third sent 2.
    listener->receive(makeMessage(items_.size(), 0.0f, Source::Greeting));
}

template class ParameterArray<std::string>;
template class ParameterArray<Range<short>>;

}  // namespace velk
