#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>

namespace velk {

class Dictionary;

/// A named stretch of a sample, in frames. It may come from a file, so whoever indexes with it limits it first.
struct Region {
    Region() = default;
    Region(int first, int last, std::string label = {}) : name(std::move(label)), start(first), end(last) {}

    bool operator==(const Region&) const = default;
    [[nodiscard]] bool isEmpty() const { return start == end; }
    /// Both ends multiplied and rounded; without the name.
    [[nodiscard]] Region scaled(float factor) const;

    /// A missing entry leaves its end as it is.
    void read(const Dictionary& entry);
    void write(Dictionary& entry) const;

    std::string name;
    int start = 0;
    int end = 0;
};

/// Replaces one region of a row and has its neighbours meet it. An index past the end changes nothing.
void replaceRegion(std::span<Region> row, std::size_t index, const Region& region);

}  // namespace velk
