#pragma once

#include "core/Range.h"
#include "core/Rect.h"

#include <optional>
#include <vector>

namespace velk {

/// Where the keys of a piano keyboard lie.
class KeyboardLayout {
public:
    static constexpr int kWhiteKeysPerOctave = 7;

    struct Key {
        int note = 0;
        Rect rect;
    };

    KeyboardLayout() = default;
    /// The white keys share the width. Without any white key there are no keys at all.
    KeyboardLayout(Range<int> notes, int width, int height);

    /// From back to front: the white keys, then the black ones, each from the lowest up.
    [[nodiscard]] const std::vector<Key>& getKeys() const { return keys_; }
    /// All zero for a note that has no key.
    [[nodiscard]] Rect getKeyRect(int note) const;
    [[nodiscard]] std::optional<int> noteAt(Point point) const;

    /// From 0 for a C to 6 for a B.
    [[nodiscard]] static int getWhiteKeyIndex(int note);

private:
    std::vector<Key> keys_;
};

}  // namespace velk
