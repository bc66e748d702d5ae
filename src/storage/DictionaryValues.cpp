/*
 * Reads and writes a dictionary's values as text attributes on XML nodes at or below current_.
 * Most typed getters and setters are thin forwards to get, getValueAt, getItemAt and set, and
 * differ in the value's type alone. A getter reports by its bool whether it succeeded, while a
 * setter returns a view of the entry so that the caller can add to it. Entries with the same key
 * are told apart by a clone number, or are picked by position among the matches. Text with line
 * breaks and binary data have getters of their own, since their stored form must be decoded.
 */
#include "storage/Dictionary.h"

#include "storage/DataCodec.h"

namespace velk {

// A missing attribute and an empty one both give an empty string, so a caller that must tell them
// apart needs another getter.
std::string Dictionary::getAttribute(std::string_view attribute) const {
    return std::string(xml::getNodeAttribute(current_, attribute).value_or(""));
}

// An empty key means the current node itself; otherwise the attribute goes to the node found under
// that key.
void Dictionary::setAttribute(std::string_view key, std::string_view attribute, std::string_view text) {
    xml::setNodeAttribute(key.empty() ? current_ : xml::findNode(current_, {key}), attribute, text);
}

void Dictionary::setAttribute(std::string_view attribute, unsigned number) {
    xml::setNodeAttribute(current_, attribute, toString(number));
}

// Hands out the integer entry's attribute as text, with escaped newlines restored, and does not
// parse it. `text` stays as it was when nothing is found.
bool Dictionary::getIntegerAttribute(std::string_view key, std::string_view attribute, std::string& text) const {
    const auto found = xml::getNodeValue(xml::findNode(current_, {getTypeName<int>(), key}), attribute);
    if (found) text = unescapeNewlines(*found);
    return found.has_value();
}

// An attribute of the current node that is named like the key wins over any entry, and then type,
// clone and `attribute` play no part: with gain="0.5" on the node, clone 0 and clone 3 of "gain"
// both read 0.5.
xml::Text Dictionary::findText(std::string_view type, std::string_view key, int clone,
                               std::string_view attribute) const {
    if (const auto text = xml::getNodeAttribute(current_, key)) return text;
    return xml::getNodeValue(findEntry(current_, type, key, clone), attribute);
}

// Has the same precedence as findText, but finds the node by its key without regard to a type.
xml::Text Dictionary::findPlainText(std::string_view key, int clone, std::string_view attribute) const {
    if (const auto text = xml::getNodeAttribute(current_, key)) return text;
    return xml::getNodeValue(xml::findNode(current_, {key}, clone), attribute);
}

// Unlike the two lookups above, this one does not consider the current node's own attributes;
// `position` picks among the matching nodes.
xml::Text Dictionary::findTextAt(std::string_view type, std::string_view key, int position,
                                 std::string_view attribute) const {
    return xml::getNodeValueAt(current_, match(type, key), position, attribute);
}

// Answers false for the legacy form even when the key is there. Otherwise an empty value still
// counts, because presence is tested and not content.
bool Dictionary::hasValue(std::string_view key) const {
    return !readsLegacyForm_ && findPlainText(key, 0, kValue);
}

bool Dictionary::getString(std::string_view key, std::string& value, int clone, std::string_view attribute) const {
    return get(key, value, clone, attribute);
}

bool Dictionary::getBool(std::string_view key, bool& value, int clone, std::string_view attribute) const {
    return get(key, value, clone, attribute);
}

bool Dictionary::getInt(std::string_view key, int& value, int clone, std::string_view attribute) const {
    return get(key, value, clone, attribute);
}

bool Dictionary::getLong(std::string_view key, long& value, int clone, std::string_view attribute) const {
    return get(key, value, clone, attribute);
}

bool Dictionary::getUnsigned(std::string_view key, unsigned& value, int clone, std::string_view attribute) const {
    return get(key, value, clone, attribute);
}

bool Dictionary::getFloat(std::string_view key, float& value, int clone, std::string_view attribute) const {
    return get(key, value, clone, attribute);
}

bool Dictionary::getDouble(std::string_view key, double& value, int clone, std::string_view attribute) const {
    return get(key, value, clone, attribute);
}

// Differs from getString in looking the key up without a type and in turning escaped newlines back
// into real ones.
bool Dictionary::getText(std::string_view key, std::string& text, int clone, std::string_view attribute) const {
    const auto found = findPlainText(key, clone, attribute);
    if (found) text = unescapeNewlines(*found);
    return found.has_value();
}

// Text that is no number still counts as found: "abc" sets `value` to 0 and returns true. A
// missing key returns false and leaves `value` alone.
bool Dictionary::getPlainLong(std::string_view key, long& value, int clone, std::string_view attribute) const {
    const auto found = findPlainText(key, clone, attribute);
    if (found) value = fromString<long>(*found).value_or(0);
    return found.has_value();
}

// False means either that there is no text or that decodeData rejected it for this `size`. In both
// cases `data` keeps its old content, since it is replaced only by a complete result.
bool Dictionary::getData(std::string_view key, std::vector<std::byte>& data, std::size_t size, int clone,
                         std::string_view attribute) const {
    const auto text = findText("data", key, clone, attribute);
    auto decoded = text ? decodeData(*text, size) : std::nullopt;
    if (decoded) data = std::move(*decoded);
    return decoded.has_value();
}

bool Dictionary::getStringValueAt(std::string_view key, std::string& value, int position,
                                  std::string_view attribute) const {
    return getValueAt(key, value, position, attribute);
}

bool Dictionary::getBoolValueAt(std::string_view key, bool& value, int position, std::string_view attribute) const {
    return getValueAt(key, value, position, attribute);
}

bool Dictionary::getLongValueAt(std::string_view key, long& value, int position, std::string_view attribute) const {
    return getValueAt(key, value, position, attribute);
}

bool Dictionary::getUnsignedAt(std::string_view key, unsigned& value, int position, std::string_view attribute) const {
    return getValueAt(key, value, position, attribute);
}

bool Dictionary::getFloatValueAt(std::string_view key, float& value, int position, std::string_view attribute) const {
    return getValueAt(key, value, position, attribute);
}

// There is no key to search by here, so an empty one is passed and the type has to select the
// nodes.
bool Dictionary::getDisplayAt(std::string_view type, std::string& display, int position) const {
    return deliver(xml::getNodeDisplayAt(current_, match(type, {}), position), display);
}

bool Dictionary::getStringItemAt(std::string& label, std::string& value, int position,
                                 std::string_view attribute) const {
    return getItemAt(label, value, position, attribute);
}

bool Dictionary::getBoolAt(std::string& label, bool& value, int position, std::string_view attribute) const {
    return getItemAt(label, value, position, attribute);
}

bool Dictionary::getLongAt(std::string& label, long& value, int position, std::string_view attribute) const {
    return getItemAt(label, value, position, attribute);
}

bool Dictionary::getFloatAt(std::string& label, float& value, int position, std::string_view attribute) const {
    return getItemAt(label, value, position, attribute);
}

// `label` goes in as the key and comes out as the node's display text. The operands must stay in
// this order, since the second overwrites the key that the first needs. When the value is found
// but the display is not, the result is false although `value` may have changed.
bool Dictionary::getStringAt(std::string& label, std::string& value, int clone, std::string_view attribute) const {
    return getString(label, value, clone, attribute) &&
           deliver(xml::getNodeDisplay(findEntry(current_, getTypeName<std::string>(), {}, clone)), label);
}

bool Dictionary::getTextWithDisplay(std::string& label, std::string& value, int clone,
                                    std::string_view attribute) const {
    // Must come before getStringAt, which may replace the key in `label` with the display text.
    const auto escaped = find<std::string>(label, clone, attribute);
    const bool hasDisplay = getStringAt(label, value, clone, attribute);
    // Runs even without a display, so `value` can hold the found text although the method returns
    // false. It also overrides the still escaped text that getStringAt may have stored.
    if (escaped) value = unescapeNewlines(*escaped);
    return hasDisplay;
}

Dictionary::View Dictionary::setString(std::string_view key, std::string_view value, int clone, Write mode) {
    // Only Write::Replace looks for an existing entry; any other mode goes straight to adding one,
    // even if the key is already taken.
    auto entry = mode == Write::Replace ? view(xml::findNode(current_, {key}, clone)) : nullptr;
    if (!entry) {
        entry = addDictionary(key);
        // Clone 0 is implied by the missing attribute: the first entry of a key carries none, and
        // clone 2 is marked "2".
        if (entry && clone != 0) entry->setAttribute({}, kClone, toString(clone));
    }
    if (entry && !value.empty()) entry->setAttribute({}, kValue, value);
    return entry;
}

Dictionary::View Dictionary::setBool(std::string_view key, bool value, int clone, Write mode) {
    return set(key, value, clone, mode);
}

// Widens to int, so that a short is stored exactly as setInt would store it.
Dictionary::View Dictionary::setShort(std::string_view key, short value, int clone, Write mode) {
    return set<int>(key, value, clone, mode);
}

Dictionary::View Dictionary::setInt(std::string_view key, int value, int clone, Write mode) {
    return set(key, value, clone, mode);
}

Dictionary::View Dictionary::setLong(std::string_view key, long value, int clone, Write mode) {
    return set(key, value, clone, mode);
}

Dictionary::View Dictionary::setUnsigned(std::string_view key, unsigned value, int clone, Write mode) {
    return set(key, value, clone, mode);
}

Dictionary::View Dictionary::setFloat(std::string_view key, float value, int clone, Write mode) {
    return set(key, value, clone, mode);
}

Dictionary::View Dictionary::setDouble(std::string_view key, double value, int clone, Write mode) {
    return set(key, value, clone, mode);
}

// The bytes are stored as encoded text through setString, so clone and mode work as they do for
// strings.
Dictionary::View Dictionary::setData(std::string_view key, std::span<const std::byte> data, int clone, Write mode) {
    return setString(key, encodeData(data), clone, mode);
}

}  // namespace velk
