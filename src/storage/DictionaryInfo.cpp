// The header that says which product wrote a dictionary.

#include "storage/Dictionary.h"

#include "core/Mission.h"
#include "core/Text.h"
#include "plugin/PluginInfo.h"
#include "storage/Version.h"

namespace velk {
namespace {

constexpr auto kInfo = "info";
constexpr auto kCreator = "creator";
constexpr auto kVersion = "version";
constexpr std::size_t kExcerptLength = 160;

}  // namespace

// The empty key makes setAttribute write to the new node itself instead of looking for a child.
// When addDictionary yields no node, nothing is written.
void Dictionary::addInfo(std::string_view creator, std::string_view version) {
    if (const auto info = addDictionary(kInfo)) {
        info->setAttribute({}, kCreator, creator);
        info->setAttribute({}, kVersion, version);
    }
}

// The second lookup runs only after the first has delivered, so without a creator `version` keeps
// what the caller put in it.
bool Dictionary::getInfo(std::string& creator, std::string& version) const {
    const auto* info = xml::findNode(current_, {kInfo});
    return deliver(xml::getNodeValue(info, kCreator), creator) && deliver(xml::getNodeValue(info, kVersion), version);
}

// `message` is written only on the paths that return false.
bool Dictionary::checkCompatible(std::string& message) {
    const auto& product = Mission::getPluginInfo();
    detectFormat();

    std::string creator = "an unknown plugin";
    std::string version;
    // The result can be ignored: without a creator in the header the preset words stay, differ
    // from the product's name and end up in the message.
    getInfo(creator, version);
    if (creator != product.getProductName()) {
        message = "These settings were created by " + creator + " and cannot be loaded.\n\n" +
                  std::string(cutBetweenCharacters(print(), kExcerptLength));
        return false;
    }

    // From here on the creator equals this product's name, so only the format's age is left to
    // judge.
    const auto format = getString(kFileFormat);
    const auto required = product.getFileFormatVersion();
    if (Version(format).atLeast(required, 1)) return true;
    message = "These settings were created by an older version of " + creator + " and cannot be loaded.\n(Format is " +
              (format.empty() ? "unspecified" : format) + ", this plugin requires " + required.toString() +
              " or newer.)";
    return false;
}

}  // namespace velk
