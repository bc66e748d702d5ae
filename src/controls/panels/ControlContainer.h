#pragma once

#include "controls/Control.h"
#include "core/threads/CopyableAtomic.h"

#include <memory>
#include <string_view>

namespace velk {

/// A panel of controls that a boolean parameter shows and hides. A modal one holds the editor's hover while the user
/// has it open. Mouse messages go on to the child under the pointer.
class ControlContainer : public Control {
public:
    explicit ControlContainer(Editor* editor, const Rect& bounds = {});

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;

    /// Takes in the children that reach beyond the panel.
    [[nodiscard]] Rect getBounds() const override;
    Control& addChild(std::unique_ptr<Control> child) override;

    /// Binds without changing the label.
    virtual void bindParameter(std::string_view name) { bind(name); }
    /// Does nothing unless that parameter is the bound one.
    virtual void unbindParameter(std::string_view name);

protected:
    void update() override;

private:
    static constexpr int kUnchanged = -1;

    bool noteParameter(const ParameterMessage& message);
    void followSwitch(bool shown, bool byUser);

    bool invertValue_ = false;  ///< The panel hides when its parameter has this value.
    CopyableAtomic<int> newValue_ = kUnchanged;
    CopyableAtomic<bool> changedByUser_ = false;
    CopyableAtomic<bool> leavesModalMode_ = false;
};

}  // namespace velk
