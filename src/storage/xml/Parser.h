#pragma once

#include <optional>
#include <string>
#include <string_view>

class TiXmlDocument;

namespace velk::xml {

/// Appends the nodes of `text`, which may be anything at all, and describes what is wrong with it, if something is.
/// The text ends at its first NUL. White space in values is kept.
[[nodiscard]] std::optional<std::string> parseInto(TiXmlDocument& document, std::string_view text);

}  // namespace velk::xml
