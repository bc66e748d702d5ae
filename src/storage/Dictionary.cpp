// The dictionary's documents and navigation. Its values are in DictionaryValues.cpp.

#include "storage/Dictionary.h"

#include "core/Log.h"
#include "storage/File.h"
#include "storage/Version.h"
#include "storage/xml/Nodes.h"
#include "storage/xml/Parser.h"

#include <algorithm>

#include <tinyxml.h>

namespace velk {
namespace {

constexpr auto kDictionaryTag = "dict";
constexpr auto kArrayTag = "array";
constexpr auto kOldestCurrentFormat = "0.6";

TiXmlDeclaration makeDeclaration() {
    return {"1.0", "", "no"};
}

SharedPtr<TiXmlDocument> makeDocument() {
    auto document = makeShared<TiXmlDocument>();
    document->InsertEndChild(makeDeclaration());
    return document;
}

// Text that failed to parse may leave no node at all, and InsertBeforeChild() needs one to insert
// before.
void ensureDeclaration(TiXmlDocument& document) {
    auto* first = document.FirstChild();
    if (!first)
        document.InsertEndChild(makeDeclaration());
    else if (!first->ToDeclaration())
        document.InsertBeforeChild(first, makeDeclaration());
}

std::string withLineFeeds(std::string_view text) {
    // Pairs go first; otherwise "\r\n" would turn into two line feeds.
    return replaceAll(replaceAll(text, "\r\n", "\n"), "\r", "\n");
}

}  // namespace

Dictionary::Dictionary() {
    clear();
}

Dictionary::Dictionary(const File& file) {
    load(file);
}

Dictionary::Dictionary(std::string_view text) {
    parse(text);
}

Dictionary::Dictionary(const Dictionary& other) {
    copyFrom(other);
}

// Takes the form from the parent, because it is decided at the document's root and not at a nested
// element.
Dictionary::Dictionary(const Dictionary& parent, TiXmlNode& node)
    : document_(parent.document_), current_(&node), readsLegacyForm_(parent.readsLegacyForm_) {}

Dictionary& Dictionary::operator=(const Dictionary& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

Dictionary::~Dictionary() = default;

void Dictionary::clear() {
    auto document = makeDocument();
    current_ = document->InsertEndChild(TiXmlElement(kDictionaryTag));
    document_ = std::move(document);
    readsLegacyForm_ = false;
}

// Copying a view makes its element the root of a new document, without siblings or parents. The
// whole document is copied when the other's current node is the document itself, as adopt() may
// leave it. The old document is released last, so copying from itself works even without the check
// in operator=.
void Dictionary::copyFrom(const Dictionary& other) {
    SharedPtr<TiXmlDocument> document;
    if (other.current_ && other.current_->ToDocument()) {
        document = makeShared<TiXmlDocument>(*other.document_);
        current_ = document.get();
    } else {
        document = makeDocument();
        current_ = other.current_ ? document->InsertEndChild(*other.current_) : nullptr;
    }
    document_ = std::move(document);
    readsLegacyForm_ = other.readsLegacyForm_;
}

bool Dictionary::load(const File& file) {
    if (!file.exists()) return false;
    auto document = makeShared<TiXmlDocument>();
    const auto text = file.readAll();
    // parseInto() answers with an error, so a result here means failure, and the half-read
    // document is dropped. Unifying the line ends undoes the "\r\n" of save().
    if (!text || xml::parseInto(*document, withLineFeeds(*text))) {
        clear();
        return false;
    }
    adopt(std::move(document));
    return true;
}

bool Dictionary::parse(std::string_view text) {
    auto document = makeShared<TiXmlDocument>();
    const auto error = xml::parseInto(*document, text);
    if (error) logLine(LogLevel::Error, "__FUNCSIG__: %s", error->c_str());
    ensureDeclaration(*document);
    adopt(std::move(document));
    return !error;
}

// Without a "dict" root the document itself becomes current, so its root element is found as a
// child. detectFormat() has to come last, since it reads through current_.
void Dictionary::adopt(SharedPtr<TiXmlDocument> document) {
    document_ = std::move(document);
    current_ = document_->FirstChildElement(kDictionaryTag);
    if (!current_) current_ = document_.get();
    detectFormat();
}

bool Dictionary::save(const File& file) const {
    if (!document_) return false;
    TiXmlPrinter printer;
    printer.SetLineBreak("\r\n");
    document_->Accept(&printer);
    return file.writeAll(printer.Str());
}

std::string Dictionary::print() const {
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    if (current_) current_->Accept(&printer);
    return printer.Str();
}

// Compares printed text, so the order of entries and attributes matters. Differing child counts
// settle the answer without printing.
bool Dictionary::operator==(const Dictionary& other) const {
    return countChildren() == other.countChildren() && print() == other.print();
}

void Dictionary::detectFormat() {
    // getName() and getString() both obey this flag, so it must be off while they read the root:
    // left on, getName() would return the "name" attribute instead of the tag. A "file-format" of
    // 0.5 then turns it on, 0.7 does not.
    readsLegacyForm_ = false;
    readsLegacyForm_ = getName() == kDictionaryTag && Version(getString(kFileFormat)) < Version(kOldestCurrentFormat);
}

std::string Dictionary::getName() const {
    if (readsLegacyForm_) return getAttribute("name");
    return current_ && current_->ToElement() ? current_->ValueStr() : std::string();
}

void Dictionary::setName(std::string_view name) {
    if (current_ && current_->ToElement()) current_->SetValue(std::string(name));
}

Dictionary::View Dictionary::view(TiXmlNode* node) const {
    // The constructor is private, so std::make_unique could not call it.
    return View(node ? new Dictionary(*this, *node) : nullptr);
}

TiXmlNode* Dictionary::findEntry(TiXmlNode* parent, std::string_view type, std::string_view key, int clone) const {
    return xml::findNode(parent, match(type, key), clone);
}

// Key "Gain" of type "float" is a "float" tag named "Gain" in the legacy form and a "Gain" tag in
// the current one, which ignores the type.
xml::Match Dictionary::match(std::string_view type, std::string_view key) const {
    return readsLegacyForm_ ? xml::Match{.tag = type, .name = key} : xml::Match{.tag = key};
}

std::vector<Dictionary::View> Dictionary::getChildren(std::string_view tag) const {
    std::vector<View> children;
    for (auto* node = current_ ? current_->FirstChild() : nullptr; node; node = node->NextSibling())
        if (xml::Match{tag}.accepts(*node)) children.push_back(view(node));
    return children;
}

int Dictionary::countChildren(std::string_view tag) const {
    return xml::countChildren(current_, tag);
}

Dictionary::View Dictionary::getChildAt(int position, std::string_view tag) const {
    return view(xml::getChildAt(current_, position, tag));
}

Dictionary::View Dictionary::getChildByTag(std::string_view tag) const {
    return view(xml::findNode(current_, {tag}));
}

Dictionary::View Dictionary::getDictionary(std::string_view path, int clone) const {
    auto* node = current_;
    // For "a/b" the keys are "a" from 0 and "b" from 2; start then becomes 4 and ends the walk. An
    // empty path gives the current element itself, and a slash at the end adds no level, but a
    // doubled one makes an empty key, which matches any element.
    for (std::size_t start = 0; node && start < path.size();) {
        const auto end = std::min(path.find_first_of("\\/", start), path.size());
        node = findEntry(node, kDictionaryTag, path.substr(start, end - start), clone);
        start = end + 1;
    }
    return view(node);
}

TiXmlNode* Dictionary::findArray(std::string_view key) const {
    // The array getters below all come through here, so of several lists with one key they see the
    // one with clone index 0.
    return findEntry(current_, kArrayTag, key, 0);
}

Dictionary::View Dictionary::getArray(std::string_view key) const {
    return view(findArray(key));
}

std::vector<Dictionary::View> Dictionary::getArrayItems(std::string_view key) const {
    const auto list = getArray(key);
    return list ? list->getChildren() : std::vector<View>();
}

int Dictionary::getArraySize(std::string_view key) const {
    return xml::countChildren(findArray(key));
}

Dictionary::View Dictionary::getArrayItem(std::string_view key, int position) const {
    return view(xml::getChildAt(findArray(key), position));
}

Dictionary::View Dictionary::getArrayChild(std::string_view listKey, std::string_view key) const {
    return view(findEntry(findArray(listKey), kDictionaryTag, key, 0));
}

TiXmlNode* Dictionary::appendNode(const TiXmlNode* node) {
    // InsertEndChild() clones the node and returns the clone, so callers keep theirs and may pass
    // a local one. Documents are refused because TinyXML cannot nest them.
    return current_ && node && !node->ToDocument() ? current_->InsertEndChild(*node) : nullptr;
}

Dictionary::View Dictionary::addDictionary(std::string_view key) {
    const TiXmlElement element{std::string(key)};
    return view(appendNode(&element));
}

bool Dictionary::appendCopy(const Dictionary& other) {
    return appendNode(other.current_) != nullptr;
}

Dictionary::View Dictionary::appendDocument(const Dictionary& other) {
    const auto* node = other.document_ ? other.document_->FirstChild() : nullptr;
    while (node && (node->ToComment() || node->ToDeclaration())) node = node->NextSibling();
    // A root other than "dict" is appended whole. Of a "dict" with children A and B just A is
    // taken, and an empty one leaves null, which ends as a null view.
    if (node && node->ToElement() && equalsIgnoringCase(node->ValueStr(), kDictionaryTag)) node = node->FirstChild();
    return view(appendNode(node));
}

}  // namespace velk
