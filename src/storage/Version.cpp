/*
 * Parses a version text into four bytes, writes them back as text or as one packed number, and
 * compares them component by component.
 */
#include "storage/Version.h"

#include "core/Text.h"

#include <algorithm>
#include <functional>

namespace velk {

Version::Version(std::string_view text) {
    for (auto& component : components_) {
        component = static_cast<std::uint8_t>(parseLeadingNumber<int>(text).value_or(0));
        // From "1.5b3" the rest is "5b3", then "3", then empty, so the components are 1, 5, 3 and
        // 0.
        const auto separator = text.find_first_not_of("0123456789");
        text.remove_prefix(separator == std::string_view::npos ? text.size() : separator + 1);
    }
}

std::string Version::toString() const {
    auto count = components_.size();
    while (count > 2 && components_[count - 1] == 0) --count;

    auto text = toText<int>(components_[0]);
    for (std::size_t i = 1; i < count; ++i) text += '.' + toText<int>(components_[i]);
    return text;
}

std::uint32_t Version::toNumber() const {
    std::uint32_t number = 0;
    for (const auto component : components_) number = number << 8 | component;
    return number;
}

bool Version::atLeast(const Version& other, int count) const {
    return std::equal(components_.begin(), components_.begin() + std::clamp(count, 0, kComponents),
                      other.components_.begin(), std::greater_equal());
}

}  // namespace velk
