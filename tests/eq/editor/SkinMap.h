#pragma once

#include "core/Rect.h"
#include "storage/Dictionary.h"
#include "storage/File.h"
#include "support/Files.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ZVK::test {

/// The entries of the product's Controls.xml, with their places in the window, so that no test repeats the layout.
class SkinMap {
public:
    struct Entry {
        velk::Dictionary::View keys;
        velk::Rect rect;

        [[nodiscard]] std::string get(std::string_view key) const { return keys->getString(key); }
        [[nodiscard]] int getClone() const { return keys->find<int>("parameter", 0, "clone").value_or(0); }
    };

    SkinMap() { add(velk::Dictionary(velk::File(velk::test::getStageFolder() + "\\Resources\\Controls.xml")), {}); }

    [[nodiscard]] const std::vector<Entry>& getEntries() const { return entries_; }

    /// The first control of that class that is bound to that parameter, or to none.
    [[nodiscard]] velk::Rect find(std::string_view type, std::string_view parameter = {}, int clone = 0) const {
        for (const Entry& entry : entries_)
            if (entry.get("class") == type && entry.get("parameter") == parameter && entry.getClone() == clone)
                return entry.rect;
        throw std::out_of_range("the skin has no " + std::string(type) + " for " + std::string(parameter));
    }

private:
    void add(const velk::Dictionary& parent, velk::Point origin) {
        for (auto& keys : parent.getArrayItems("controls")) {
            const velk::Rect rect(origin.x + keys->getInt("x"), origin.y + keys->getInt("y"), keys->getInt("width"),
                                  keys->getInt("height"));
            const velk::Dictionary& added = *entries_.emplace_back(Entry{std::move(keys), rect}).keys;
            add(added, rect.getTopLeft());
        }
    }

    std::vector<Entry> entries_;
};

}  // namespace ZVK::test
