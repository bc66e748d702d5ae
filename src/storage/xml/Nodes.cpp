/*
 * Searches a TinyXML tree and reads texts from it; only setNodeAttribute() changes anything. The
 * searches by number share findChild(), which takes one predicate for the children that count and
 * another for the one that is wanted. The texts handed out are views into the tree, so they last
 * only as long as the attribute or node they came from stays unchanged.
 */
#include "storage/xml/Nodes.h"

#include "core/Text.h"

#include <tinyxml.h>

namespace velk::xml {
namespace {

/// Asks `isWanted(node, number)` about each child that `counts`, numbering them from 0.
template <class Counts, class IsWanted> TiXmlNode* findChild(TiXmlNode* parent, Counts counts, IsWanted isWanted) {
    // The number grows only for children that count: among the elements a, b, a, the second "a"
    // has number 1 when just "a" counts.
    int number = 0;
    for (auto* node = parent ? parent->FirstChild() : nullptr; node; node = node->NextSibling())
        if (counts(*node) && isWanted(*node, number++)) return node;
    return nullptr;
}

bool hasCloneIndex(const TiXmlNode& node, int clone) {
    const auto text = getNodeAttribute(&node, "clone");
    // A "clone" text that does not start with a number counts as 0, while a missing attribute
    // matches no clone at all.
    return text && parseLeadingNumber<int>(*text).value_or(0) == clone;
}

bool countsAsChild(const TiXmlNode& node, std::string_view tag) {
    // The empty tag is handled apart because Match accepts elements only, and here texts and
    // comments count as well.
    return tag.empty() || Match{tag}.accepts(node);
}

Text getOwnValue(const TiXmlNode* entry, std::string_view attribute) {
    // An attribute that is present but empty is a result, and ends the search.
    if (const auto text = getNodeAttribute(entry, attribute)) return text;
    const auto* child = entry ? entry->FirstChild() : nullptr;
    // Only the very first child is looked at, so text behind a comment or an element is not found.
    if (child && child->ToText()) return child->ValueStr();
    return std::nullopt;
}

}  // namespace

bool Match::accepts(const TiXmlNode& node) const {
    return node.Type() == TiXmlNode::TINYXML_ELEMENT && (tag.empty() || node.ValueStr() == tag) &&
           (name.empty() || getNodeAttribute(&node, "name") == name);
}

TiXmlNode* findNode(TiXmlNode* parent, Match match, int clone) {
    return findChild(
        parent, [&](const TiXmlNode& node) { return match.accepts(node); },
        [&](const TiXmlNode& node, int number) { return number == clone || hasCloneIndex(node, clone); });
}

TiXmlNode* findNodeAt(TiXmlNode* parent, Match match, int position) {
    return findChild(
        parent, [&](const TiXmlNode& node) { return match.accepts(node); },
        [&](const TiXmlNode&, int number) { return number == position; });
}

int countChildren(const TiXmlNode* parent, std::string_view tag) {
    int count = 0;
    for (const auto* node = parent ? parent->FirstChild() : nullptr; node; node = node->NextSibling())
        if (countsAsChild(*node, tag)) ++count;
    return count;
}

TiXmlNode* getChildAt(TiXmlNode* parent, int position, std::string_view tag) {
    return findChild(
        parent, [&](const TiXmlNode& node) { return countsAsChild(node, tag); },
        [&](const TiXmlNode&, int number) { return number == position; });
}

Text getNodeAttribute(const TiXmlNode* node, std::string_view attribute) {
    const auto* element = node ? node->ToElement() : nullptr;
    // Compared one by one because a string_view need not end in a NUL, which a lookup by C string
    // relies on.
    for (const auto* each = element ? element->FirstAttribute() : nullptr; each; each = each->Next())
        if (each->NameTStr() == attribute) return each->ValueStr();
    return std::nullopt;
}

void setNodeAttribute(TiXmlNode* node, std::string_view attribute, std::string_view text) {
    if (auto* element = node ? node->ToElement() : nullptr)
        element->SetAttribute(std::string(attribute), std::string(text));
}

Text getNodeValue(const TiXmlNode* entry, std::string_view attribute) {
    if (const auto text = getOwnValue(entry, attribute)) return text;
    const auto nested = getNodeAttribute(entry ? entry->FirstChild() : nullptr, "value");
    // Unlike the entry's own attribute, an empty nested value counts as none.
    return nested && !nested->empty() ? nested : std::nullopt;
}

Text getNodeDisplay(const TiXmlNode* entry) {
    return getNodeAttribute(entry, "display");
}

Text getNodeValueAt(TiXmlNode* parent, Match match, int position, std::string_view attribute) {
    return getOwnValue(findNodeAt(parent, match, position), attribute);
}

Text getNodeDisplayAt(TiXmlNode* parent, Match match, int position) {
    return getNodeDisplay(findNodeAt(parent, match, position));
}

}  // namespace velk::xml
