#pragma once

#include "controls/Control.h"
#include "gui/EditorTask.h"

#include <atomic>
#include <memory>
#include <string_view>

namespace velk {

class ParameterMessage;
struct WindowMessage;

/// A panel of controls that a boolean parameter shows and hides. A modal one holds the editor's hover while the user
/// has it open. Mouse messages go on to the child under the pointer.
class ControlContainer : public Control {
public:
    ControlContainer(Editor* editor, const Rect& rect);
    ControlContainer(const ControlContainer& other);

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool read(const Dictionary& entry) override;
    bool receive(const Message& message) override;

    /// Takes in the children that reach beyond the panel.
    [[nodiscard]] Rect getBounds() const override;
    Control* addChild(std::unique_ptr<Control> child) override;
    void draw(Canvas& /*canvas*/, const Rect& /*area*/) override {}

    /// Binds without changing the label and without leaving the parameter bound before.
    virtual void bindParameter(std::string_view name);
    /// Does nothing unless that parameter is the bound one.
    virtual void unbindParameter(std::string_view name);

private:
    bool onParameter(const ParameterMessage& message);
    void followSwitch();
    bool forwardToTarget(const WindowMessage& message);

    bool invertValue_ = false;  ///< The panel hides when its parameter has this value.
    std::atomic<bool> switchedOn_ = false;
    std::atomic<bool> switchedByUser_ = false;
    EditorTask followSwitch_{getEditor(), [this] { followSwitch(); }};
};

}  // namespace velk
