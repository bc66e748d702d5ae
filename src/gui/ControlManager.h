#pragma once

#include <memory>
#include <string_view>

namespace velk {

class Control;
class Dictionary;
class Editor;
class Parameter;

/// Makes the control that an entry of the controls file names. A product derives its own to add types.
class ControlManager {
public:
    explicit ControlManager(Editor* editor) : editor_(editor) {}
    virtual ~ControlManager() = default;

    /// The control has yet to read the entry. Null for an entry without a "class". Throws ErrorNoSuchControlType for
    /// an unknown type, and for a type that cannot show the entry's parameter.
    [[nodiscard]] std::unique_ptr<Control> createFromDictionary(const Dictionary& entry) const;

    /// Null when no control fits. `parameter` may be null.
    [[nodiscard]] virtual std::unique_ptr<Control> createControl(const Dictionary& entry, std::string_view type,
                                                                 Parameter* parameter, Editor* editor) const;

private:
    Editor* editor_;
};

}  // namespace velk
