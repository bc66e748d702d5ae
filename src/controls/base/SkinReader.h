#pragma once

#include "core/SharedPtr.h"
#include "storage/Dictionary.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <tuple>
#include <utility>

namespace velk {

class Bitmap;
class Color;

/// Reads the keys of a control's entry into the control's fields. A missing key leaves its field alone, and so does
/// a value that makes no sense, which is logged. Each reader answers whether it set the field.
class SkinReader {
public:
    explicit SkinReader(const Dictionary& entry) : entry_(entry) {}

    /// A number must be finite.
    template <DictionaryValue T> bool read(std::string_view key, T& field) const {
        return readIf(key, field, [](const T&) { return true; });
    }

    template <DictionaryValue T> bool readPositive(std::string_view key, T& field) const {
        return readIf(key, field, [](T value) { return value > T{}; });
    }

    template <DictionaryValue T, class Predicate> bool readIf(std::string_view key, T& field, Predicate isValid) const {
        auto value = entry_.find<T>(key);
        if (!value) return false;
        if (!isFinite(*value) || !isValid(*value)) return reject(key);
        field = std::move(*value);
        return true;
    }

    /// The two ends of a scale, which must differ.
    template <DictionaryValue T> bool readSpan(std::string_view fromKey, T& from, std::string_view toKey, T& to) const {
        std::pair span(from, to);
        const bool hasFrom = read(fromKey, span.first);
        const bool hasTo = read(toKey, span.second);
        if (!hasFrom && !hasTo) return false;
        if (span.first == span.second) return reject(hasTo ? toKey : fromKey);
        std::tie(from, to) = span;
        return true;
    }

    /// One of a list of words: `readWord("type", type_, {{"fill", Type::Fill}, {"move", Type::Move}})`.
    template <class T>
    bool readWord(std::string_view key, T& field, std::initializer_list<std::pair<std::string_view, T>> words,
                  std::string_view attribute = Dictionary::kValue) const {
        const auto text = entry_.find<std::string>(key, 0, attribute);
        for (const auto& [word, meaning] : words) {
            if (text != word) continue;
            field = meaning;
            return true;
        }
        return false;
    }

    bool readColor(std::string_view key, Color& field) const;
    /// The skin's bitmap that the key names, if it exists and has at least one frame.
    bool readBitmap(std::string_view key, SharedPtr<Bitmap>& field) const;

    /// Logs that the key's value is ignored. Always false.
    bool reject(std::string_view key) const;

private:
    template <class T> static bool isFinite(const T& value) {
        if constexpr (std::floating_point<T>) return std::isfinite(value);
        return true;
    }

    const Dictionary& entry_;
};

}  // namespace velk
