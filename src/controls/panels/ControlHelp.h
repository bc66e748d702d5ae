#pragma once

#include "controls/panels/ControlText.h"

#include <atomic>
#include <memory>
#include <string>

namespace velk {

/// The editor's floating tooltip: the value readout of the control under the pointer as a title, and its help text
/// below. It shows when the pointer rests or the value changes, and hides soon after the pointer leaves.
class ControlHelp : public ControlText {
public:
    static constexpr int kZOrder = 1;  ///< In front of every other control.

    explicit ControlHelp(Editor* editor, const Rect& bounds = {});
    ControlHelp(const ControlHelp& other);
    ControlHelp& operator=(const ControlHelp&) = delete;
    ~ControlHelp() override = default;

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool receive(const Message& message) override;
    void draw(Canvas& canvas, const Rect& dirty) override;
    void editorClosed() override;

    /// A disabled panel still reads out values, but shows no help texts.
    void enable() { enabled_ = true; }
    void disable();
    void setShowDelay(int milliseconds) { getTimer(kShowTag).setPeriod(milliseconds); }

    /// The control that the help is about, or null.
    [[nodiscard]] Control* getControl() const { return control_; }
    void setControl(Control* control);
    void clearControl();

    void showHelp();
    void showValue();
    void scheduleHide();
    /// Fits the panel to its text, puts it beside the control and shows it.
    void layout();

protected:
    void update() override;

private:
    static constexpr FourCC kShowTag = fourCC("CHds");
    static constexpr FourCC kHideTag = fourCC("CHdh");

    void onHelpRequested();
    void onPointerEntered(Control& control);
    void onPointerLeft(const Control* control);
    void show(std::string title, const std::string& help);

    std::string title_;
    std::string body_;
    bool enabled_ = true;
    Control* control_ = nullptr;
    Radio* station_ = nullptr;  ///< The control's parameter or, without one, the control.
    std::atomic<bool> valueChanged_ = false;
};

}  // namespace velk
