#include "storage/xml/Parser.h"

#include "core/Text.h"

#include <cstring>
#include <memory>

#include <tinyxml.h>

namespace velk::xml {
namespace {

/// Finds out, without recursing, whether TinyXML can afford a text: it spends stack on every level of nesting, and time
/// on the square of an element's attributes. Only TinyXML's own readers are used here, so that no quirk of quotes,
/// comments or entities can make the two disagree about where an element starts or ends.
class Gauge : TiXmlDocument {
public:
    explicit Gauge(TiXmlEncoding encoding) : encoding_(encoding) {}

    /// Malformed text passes if it is affordable up to its first error, which is where the parser will stop.
    bool isAffordable(const char* text) {
        for (text = skipBlanks(text); text && *text && isWithinLimits();) text = skipBlanks(skipToken(text));
        return isWithinLimits();
    }

private:
    static constexpr int kMaxDepth = 200;
    static constexpr int kMaxAttributes = 1000;

    [[nodiscard]] bool isWithinLimits() const { return depth_ <= kMaxDepth && attributes_ <= kMaxAttributes; }
    [[nodiscard]] const char* skipBlanks(const char* text) const { return SkipWhiteSpace(text, encoding_); }

    const char* skipToken(const char* text) {
        if (*text != '<') return depth_ > 0 ? TiXmlText("").Parse(text, nullptr, encoding_) : nullptr;
        if (text[1] == '/' && depth_ > 0) return skipEndTag(text);
        const std::unique_ptr<TiXmlNode> node(Identify(text, encoding_));
        return node->ToElement() ? skipStartTag(text) : node->Parse(text, nullptr, encoding_);
    }

    const char* skipStartTag(const char* text) {
        std::string name;
        text = skipBlanks(ReadName(skipBlanks(text + 1), &name, encoding_));
        for (attributes_ = 0; text && *text && isWithinLimits(); ++attributes_) {
            if (*text == '/') return text[1] == '>' ? text + 2 : nullptr;
            if (*text == '>') {
                ++depth_;
                return text + 1;
            }
            text = skipBlanks(TiXmlAttribute().Parse(text, nullptr, encoding_));
        }
        return nullptr;
    }

    const char* skipEndTag(const char* text) {
        --depth_;
        const char* end = std::strchr(text, '>');
        return end ? end + 1 : nullptr;
    }

    TiXmlEncoding encoding_;
    int depth_ = 0;
    int attributes_ = 0;
};

/// In UTF-8 mode TinyXML trusts every lead byte, and steps over a closing quote or the end of the text behind a stray
/// one. So anything that is not valid UTF-8, whatever its declaration says, is read byte by byte.
TiXmlEncoding detectEncoding(std::string_view text) {
    return toUtf8(toWide(text)) == text ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
}

void keepWhiteSpace() {
    // The switch is global, and other threads may be parsing: it is written only once.
    [[maybe_unused]] static const bool done = (TiXmlBase::SetCondenseWhiteSpace(false), true);
}

}  // namespace

std::optional<std::string> parseInto(TiXmlDocument& document, std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const std::string terminated(text.substr(0, text.find('\0')));
    const auto encoding = detectEncoding(terminated);

    keepWhiteSpace();
    if (!Gauge(encoding).isAffordable(terminated.c_str())) return "Error: elements too deeply nested or too large.";
    document.SetTabSize(0);  // No tracking of rows and columns.
    document.Parse(terminated.c_str(), nullptr, encoding);
    if (document.Error()) return document.ErrorDesc();
    if (!document.RootElement()) return "Error: no element.";
    return std::nullopt;
}

}  // namespace velk::xml
