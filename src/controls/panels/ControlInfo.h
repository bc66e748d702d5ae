#pragma once

#include "controls/Control.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

class ControlText;

/// Decides what the editor's information line says: the readout of the control that the user is operating, or else
/// the most urgent of the posted messages. It has no picture of its own, and writes into a text control of the skin.
class ControlInfo : public Control {
public:
    static constexpr int kPriorityCount = 4;

    explicit ControlInfo(Editor* editor, const Rect& bounds = {});
    ControlInfo(const ControlInfo& other);
    ControlInfo& operator=(const ControlInfo&) = delete;
    ~ControlInfo() override = default;

    [[nodiscard]] std::unique_ptr<Control> clone() const override;
    bool receive(const Message& message) override;

    /// Null also stops the timers.
    void setTextControl(ControlText* textControl);
    void setText(std::string_view text);

    /// [any thread] The newest message of the highest priority is shown; those of priority 0 take turns. One with a
    /// priority outside 0..3 is never shown.
    void postMessage(const Radio* sender, std::string text, int priority);
    /// [any thread]
    void removeMessages(const Radio* sender);

    /// The control being operated, or null.
    [[nodiscard]] Control* getControl() const { return control_; }
    /// Reads out the control's parameter at every change. The messages return a while after either call.
    void setControl(Control* control);
    void clearControl() { setControl(nullptr); }

    void startRotation();
    void stopTimers();

protected:
    void update() override;

private:
    struct Line {
        const Radio* sender;
        std::string text;
    };
    using Lines = std::array<std::vector<Line>, kPriorityCount>;

    static constexpr FourCC kRotationTag = fourCC("MFCI");
    static constexpr FourCC kReturnTag = fourCC("MFCJ");

    void showReadout();
    void showCurrent();
    void rotate();
    [[nodiscard]] Lines copyLines() const;

    ControlText* textControl_ = nullptr;
    Control* control_ = nullptr;
    Parameter* controlParameter_ = nullptr;
    std::atomic<bool> valueChanged_ = false;
    std::atomic<bool> linesChanged_ = false;
    mutable std::mutex linesMutex_;
    Lines lines_;  ///< By priority, oldest first.
};

}  // namespace velk
