#pragma once

#include "core/Point.h"

#include <memory>
#include <string>
#include <vector>

namespace velk {
class Editor;
}

namespace velk::test {

/// Something that the user drags onto an open editor, through its OLE drop target. Points are in the editor's pixels.
class Drag {
public:
    /// Both enter the window at its corner.
    [[nodiscard]] static Drag ofText(Editor& editor, const std::string& text);
    [[nodiscard]] static Drag ofFiles(Editor& editor, const std::vector<std::string>& paths);
    Drag(const Drag&) = delete;
    Drag& operator=(const Drag&) = delete;
    ~Drag();

    /// These answer the effect that the drag's source would be told.
    unsigned long moveTo(Point point);
    unsigned long dropAt(Point point);
    void leave();

private:
    class DataObject;

    Drag(Editor& editor, unsigned short format, const std::string& bytes);

    Editor& editor_;
    std::unique_ptr<DataObject> data_;
};

}  // namespace velk::test
