#pragma once

#include "core/SharedPtr.h"
#include "storage/ValueText.h"
#include "storage/xml/Nodes.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TiXmlDocument;

namespace velk {

class File;

/// The one storage form of structured data: a view onto one element of an XML document.
///
///     <dict>
///         <file-format value="0.7" />
///         <Gain value="0.5" />                      an entry, found by its key
///         <Gain clone="1" value="0.25" />           a repeated key, told apart by its clone index
///         <Outputs><Bypass value="true" /></Outputs>    a sub-dictionary or a list
///     </dict>
///
/// A `dict` document without "file-format", or with one below 0.6, is read in the legacy typed form, whose tag is the
/// type: `<float name="Gain" value="0.5" />`, `<dict name="Outputs">`, `<array name="values">`. It is never written.
///
/// A view shares its parent's document and keeps it alive; a copy is deep. Lookups never throw: they answer false or
/// null and leave their outputs untouched. An empty key or tag matches any element. A document and its views belong to
/// one thread at a time.
class Dictionary {
public:
    /// Null when nothing matches.
    using View = std::unique_ptr<Dictionary>;

    enum class Write {
        Append,   ///< Adds an entry even when the key and clone index have one.
        Replace,  ///< Changes the entry that a getter would find, if there is one. An empty text changes nothing.
    };

    static constexpr std::string_view kValue = "value";
    static constexpr std::string_view kClone = "clone";
    static constexpr std::string_view kFileFormat = "file-format";

    /// An empty `dict`.
    Dictionary();
    /// Not valid when the file does not exist, empty when it cannot be read.
    explicit Dictionary(const File& file);
    explicit Dictionary(std::string_view text);
    Dictionary(const Dictionary& other);
    Dictionary& operator=(const Dictionary& other);
    ~Dictionary();

    // Documents. The first four start a new document; views of the old one stay on it.

    void clear();
    void copyFrom(const Dictionary& other);
    /// A missing file changes nothing; an unreadable or malformed one leaves an empty `dict`.
    bool load(const File& file);
    /// False for malformed text, of which the part before the error is kept.
    bool parse(std::string_view text);
    /// Writes the whole document. A failure leaves the old file whole.
    [[nodiscard]] bool save(const File& file) const;
    /// The current element on one line.
    [[nodiscard]] std::string print() const;
    /// Marks the end of a run of writes. Nothing is buffered, so there is nothing to do.
    void flush() {}

    [[nodiscard]] bool isValid() const { return current_ != nullptr; }
    bool operator==(const Dictionary& other) const;

    void detectFormat();
    [[nodiscard]] bool readsLegacyForm() const { return readsLegacyForm_; }
    [[nodiscard]] static constexpr bool writesLegacyForm() { return false; }

    /// Names the product that wrote the document.
    void addInfo(std::string_view creator, std::string_view version);
    bool getInfo(std::string& creator, std::string& version) const;
    /// Whether these settings are this product's and recent enough; if not, `message` tells the user why.
    [[nodiscard]] bool checkCompatible(std::string& message);

    // Navigation

    /// The element's tag; its "name" in the legacy form.
    [[nodiscard]] std::string getName() const;
    void setName(std::string_view name);

    /// The child elements in order, without the comments and texts between them.
    [[nodiscard]] std::vector<View> getChildren(std::string_view tag = {}) const;
    /// Without a tag, comments and texts count as children here and in getChildAt().
    [[nodiscard]] int countChildren(std::string_view tag = {}) const;
    [[nodiscard]] View getChildAt(int position, std::string_view tag = {}) const;
    [[nodiscard]] View getChildByTag(std::string_view tag) const;
    /// Walks keys separated by slashes or backslashes, with the same clone index at every level.
    [[nodiscard]] View getDictionary(std::string_view path, int clone = 0) const;

    [[nodiscard]] View getArray(std::string_view key) const;
    /// The list's elements in order, without comments and texts; none when there is no such list.
    [[nodiscard]] std::vector<View> getArrayItems(std::string_view key) const;
    /// Comments and texts count as items here and in getArrayItem().
    [[nodiscard]] int getArraySize(std::string_view key) const;
    [[nodiscard]] View getArrayItem(std::string_view key, int position) const;
    [[nodiscard]] View getArrayChild(std::string_view listKey, std::string_view key) const;

    /// Appends an empty element.
    View addDictionary(std::string_view key);
    View addArray(std::string_view key) { return addDictionary(key); }
    /// Appends a deep copy of the other's current element.
    bool appendCopy(const Dictionary& other);
    bool copyTo(Dictionary& target) const { return target.appendCopy(*this); }
    /// Appends a deep copy of the other document's root or, when that is a `dict`, of its first child.
    View appendDocument(const Dictionary& other);

    // Attributes

    /// Of the current element; empty when missing.
    [[nodiscard]] std::string getAttribute(std::string_view attribute) const;
    /// On the key's entry, if it has one; on the current element for an empty key.
    void setAttribute(std::string_view key, std::string_view attribute, std::string_view text);
    /// On the current element.
    void setAttribute(std::string_view attribute, unsigned number);
    /// An attribute of the key's legacy `integer` entry, in either form.
    bool getIntegerAttribute(std::string_view key, std::string_view attribute, std::string& text) const;

    // Reading by clone index. An attribute of the current element named like the key wins over the key's entry.
    // The answer is whether there is a text; one that does not convert leaves `value` untouched as well.

    /// Always false in the legacy form.
    [[nodiscard]] bool hasValue(std::string_view key) const;

    template <DictionaryValue T>
    bool get(std::string_view key, T& value, int clone = 0, std::string_view attribute = kValue) const {
        return deliver(findText(getTypeName<T>(), key, clone, attribute), value);
    }

    /// Nothing when the key has no text or its text does not convert.
    template <DictionaryValue T>
    [[nodiscard]] std::optional<T> find(std::string_view key, int clone = 0,
                                        std::string_view attribute = kValue) const {
        const auto text = findText(getTypeName<T>(), key, clone, attribute);
        return text ? fromString<T>(*text) : std::nullopt;
    }

    bool getString(std::string_view key, std::string& value, int clone = 0, std::string_view attribute = kValue) const;
    bool getBool(std::string_view key, bool& value, int clone = 0, std::string_view attribute = kValue) const;
    bool getInt(std::string_view key, int& value, int clone = 0, std::string_view attribute = kValue) const;
    bool getLong(std::string_view key, long& value, int clone = 0, std::string_view attribute = kValue) const;
    bool getUnsigned(std::string_view key, unsigned& value, int clone = 0, std::string_view attribute = kValue) const;
    bool getFloat(std::string_view key, float& value, int clone = 0, std::string_view attribute = kValue) const;
    bool getDouble(std::string_view key, double& value, int clone = 0, std::string_view attribute = kValue) const;

    [[nodiscard]] std::string getString(std::string_view key) const { return find<std::string>(key).value_or(""); }
    [[nodiscard]] bool getBool(std::string_view key) const { return find<bool>(key).value_or(false); }
    [[nodiscard]] int getInt(std::string_view key) const { return find<int>(key).value_or(0); }
    [[nodiscard]] long getLong(std::string_view key) const { return find<long>(key).value_or(0); }
    [[nodiscard]] float getFloat(std::string_view key) const { return find<float>(key).value_or(0.0f); }
    [[nodiscard]] double getDouble(std::string_view key) const { return find<double>(key).value_or(0.0); }

    /// Always in the current form, with escaped line breaks restored.
    bool getText(std::string_view key, std::string& text, int clone = 0, std::string_view attribute = kValue) const;
    /// Always in the current form; a text that is no number gives 0.
    bool getPlainLong(std::string_view key, long& value, int clone = 0, std::string_view attribute = kValue) const;

    /// `size` matters only to the legacy encoding, which does not record it. False for damaged data.
    bool getData(std::string_view key, std::vector<std::byte>& data, std::size_t size, int clone = 0,
                 std::string_view attribute = kValue) const;

    // Reading by position among the key's entries

    template <DictionaryValue T>
    bool getValueAt(std::string_view key, T& value, int position, std::string_view attribute = kValue) const {
        return deliver(findTextAt(getTypeName<T>(), key, position, attribute), value);
    }

    bool getStringValueAt(std::string_view key, std::string& value, int position,
                          std::string_view attribute = kValue) const;
    bool getBoolValueAt(std::string_view key, bool& value, int position, std::string_view attribute = kValue) const;
    bool getLongValueAt(std::string_view key, long& value, int position, std::string_view attribute = kValue) const;
    bool getUnsignedAt(std::string_view key, unsigned& value, int position, std::string_view attribute = kValue) const;
    bool getFloatValueAt(std::string_view key, float& value, int position, std::string_view attribute = kValue) const;

    // Reading a list item with its display text. `label` goes in as the key (empty for any) and comes out as the item's
    // "display". The answer is whether both were found; the value is delivered even without a display text.

    template <DictionaryValue T>
    bool getItemAt(std::string& label, T& value, int position, std::string_view attribute = kValue) const {
        return getValueAt(label, value, position, attribute) && getDisplayAt(getTypeName<T>(), label, position);
    }

    bool getStringItemAt(std::string& label, std::string& value, int position,
                         std::string_view attribute = kValue) const;
    bool getBoolAt(std::string& label, bool& value, int position, std::string_view attribute = kValue) const;
    bool getLongAt(std::string& label, long& value, int position, std::string_view attribute = kValue) const;
    bool getFloatAt(std::string& label, float& value, int position, std::string_view attribute = kValue) const;
    bool getStringAt(std::string& label, std::string& value, int clone, std::string_view attribute = kValue) const;
    /// As getStringAt(), with escaped line breaks restored in the value.
    bool getTextWithDisplay(std::string& label, std::string& value, int clone,
                            std::string_view attribute = kValue) const;

    // Writing. The result is the entry that holds the value.

    template <DictionaryValue T>
    View set(std::string_view key, const T& value, int clone = 0, Write mode = Write::Replace) {
        return setString(key, toString(value), clone, mode);
    }

    View setString(std::string_view key, std::string_view value, int clone = 0, Write mode = Write::Replace);
    View setBool(std::string_view key, bool value, int clone = 0, Write mode = Write::Replace);
    View setShort(std::string_view key, short value, int clone = 0, Write mode = Write::Replace);
    View setInt(std::string_view key, int value, int clone = 0, Write mode = Write::Replace);
    View setLong(std::string_view key, long value, int clone = 0, Write mode = Write::Replace);
    View setUnsigned(std::string_view key, unsigned value, int clone = 0, Write mode = Write::Replace);
    View setFloat(std::string_view key, float value, int clone = 0, Write mode = Write::Replace);
    View setDouble(std::string_view key, double value, int clone = 0, Write mode = Write::Replace);
    View setData(std::string_view key, std::span<const std::byte> data, int clone = 0, Write mode = Write::Replace);

    /// The tag of a type's entries in the legacy form.
    template <DictionaryValue T> [[nodiscard]] static constexpr std::string_view getTypeName() {
        if constexpr (std::same_as<T, std::string>) return "string";
        if constexpr (std::same_as<T, bool>) return "bool";
        if constexpr (std::same_as<T, unsigned>) return "index";
        return std::floating_point<T> ? "float" : "integer";
    }

private:
    using Text = xml::Text;

    Dictionary(const Dictionary& parent, TiXmlNode& node);

    [[nodiscard]] View view(TiXmlNode* node) const;
    void adopt(SharedPtr<TiXmlDocument> document);

    TiXmlNode* appendNode(const TiXmlNode* node);
    [[nodiscard]] TiXmlNode* findArray(std::string_view key) const;

    // `type` is the tag that the entry has in the legacy form.
    [[nodiscard]] xml::Match match(std::string_view type, std::string_view key) const;
    [[nodiscard]] TiXmlNode* findEntry(TiXmlNode* parent, std::string_view type, std::string_view key, int clone) const;
    [[nodiscard]] Text findText(std::string_view type, std::string_view key, int clone,
                                std::string_view attribute) const;
    [[nodiscard]] Text findPlainText(std::string_view key, int clone, std::string_view attribute) const;
    [[nodiscard]] Text findTextAt(std::string_view type, std::string_view key, int position,
                                  std::string_view attribute) const;
    bool getDisplayAt(std::string_view type, std::string& display, int position) const;

    template <DictionaryValue T> static bool deliver(Text text, T& value) {
        if (!text) return false;
        if (auto converted = fromString<T>(*text)) value = std::move(*converted);
        return true;
    }

    SharedPtr<TiXmlDocument> document_;
    TiXmlNode* current_ = nullptr;
    bool readsLegacyForm_ = false;
};

}  // namespace velk
