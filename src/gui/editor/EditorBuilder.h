#pragma once

#include <memory>

namespace velk {

class Control;
class Dictionary;
class Editor;

/// Builds an editor's control tree from the controls file and gives the special controls their roles.
class EditorBuilder {
public:
    explicit EditorBuilder(Editor& editor) : editor_(editor) {}

    /// Builds the entries under "controls", each with its own, below `parent` or at the top.
    /// Logs and throws ErrorNoSuchControlType.
    void buildControls(const Dictionary& description, Control* parent);

private:
    [[nodiscard]] std::unique_ptr<Control> create(const Dictionary& entry) const;
    void assignRole(Control& control);
    void adoptBackground(Control& background);
    void wrapInDebugPanel();
    void adoptTextDisplay(Control& control);
    void assignController(const Dictionary& entry, Control& control);

    Editor& editor_;
};

}  // namespace velk
