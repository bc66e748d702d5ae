#pragma once

#include "storage/File.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct IDataObject;

namespace velk {

enum class DropKind { None = -1, Text = 0, Files = 1 };

/// What one drag carries: a text or, failing that, a list of files.
class DragDropContainer {
public:
    explicit DragDropContainer(IDataObject& data);

    [[nodiscard]] DropKind getKind() const { return kind_; }
    /// Empty unless the drag carries text.
    [[nodiscard]] std::string getText() const;
    /// An empty file when there is no such item.
    [[nodiscard]] File getFile(int index) const;

    /// The text, or one path after the other; then nothing.
    std::optional<std::string> nextItem();
    /// The first item again.
    std::optional<std::string> restart();

private:
    DropKind kind_ = DropKind::None;
    std::vector<std::string> items_;
    std::size_t cursor_ = 0;
};

}  // namespace velk
