#pragma once

#include <optional>
#include <string_view>

class TiXmlNode;

/// The lookups that dictionaries are made of. All accept a null node, and find nothing in it.
namespace velk::xml {

/// Points into the document.
using Text = std::optional<std::string_view>;

/// Which child elements are candidates: those with this tag and this "name" attribute. An empty text matches any.
struct Match {
    std::string_view tag = {};
    std::string_view name = {};

    [[nodiscard]] bool accepts(const TiXmlNode& node) const;
};

/// The candidate whose "clone" attribute is `clone`, unless the one at that position comes first.
[[nodiscard]] TiXmlNode* findNode(TiXmlNode* parent, Match match, int clone = 0);
[[nodiscard]] TiXmlNode* findNodeAt(TiXmlNode* parent, Match match, int position);

/// Without a tag, these two count nodes of every kind.
[[nodiscard]] int countChildren(const TiXmlNode* parent, std::string_view tag = {});
[[nodiscard]] TiXmlNode* getChildAt(TiXmlNode* parent, int position, std::string_view tag = {});

[[nodiscard]] Text getNodeAttribute(const TiXmlNode* node, std::string_view attribute);
void setNodeAttribute(TiXmlNode* node, std::string_view attribute, std::string_view text);

/// The entry's attribute, else the text that it starts with, else the non-empty "value" of its first child.
[[nodiscard]] Text getNodeValue(const TiXmlNode* entry, std::string_view attribute);
[[nodiscard]] Text getNodeDisplay(const TiXmlNode* entry);

// Of the entry that findNodeAt() chooses. Here a first child's "value" does not count.
[[nodiscard]] Text getNodeValueAt(TiXmlNode* parent, Match match, int position, std::string_view attribute);
[[nodiscard]] Text getNodeDisplayAt(TiXmlNode* parent, Match match, int position);

}  // namespace velk::xml
