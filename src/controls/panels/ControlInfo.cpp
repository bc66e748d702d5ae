/*
 * Chooses the text of an information line from two sources: the readout of the control in use and
 * the messages posted by priority. Value changes and posts only set atomic flags and request an
 * update, and update() writes the text. The lines are shared between threads, so they are touched
 * under linesMutex_. One timer turns the messages of priority 0, and the other brings the messages
 * back after a control was taken or released.
 */
#include "controls/panels/ControlInfo.h"

#include "controls/panels/ControlText.h"
#include "core/bus/TimerMessage.h"
#include "params/Parameter.h"

#include <algorithm>
#include <utility>

namespace velk {
namespace {

constexpr int kRotationPeriodMs = 7500;
constexpr int kReturnDelayMs = 4000;

}  // namespace

ControlInfo::ControlInfo(Editor* editor, const Rect& bounds) : Control(editor, bounds) {
    setEditable(false);
    addTimer(kRotationTag, kRotationPeriodMs);
    addTimer(kReturnTag, kReturnDelayMs, EditorTimer::Mode::OneShot);
}

// The lines are copied under the other's lock. The control goes through setControl(), so that the
// copy tunes in to the parameter itself.
ControlInfo::ControlInfo(const ControlInfo& other)
    : Control(other), textControl_(other.textControl_), lines_(other.copyLines()) {
    if (other.control_) setControl(other.control_);
}

std::unique_ptr<Control> ControlInfo::clone() const {
    return std::make_unique<ControlInfo>(*this);
}

bool ControlInfo::receive(const Message& message) {
    if (message.is(ParameterCode::ValueChanged)) {
        valueChanged_.store(true, std::memory_order_release);
        requestUpdate();
    } else if (isTick(message, kRotationTag)) {
        // The rotation rests while a control is in use and during the return delay, so that it
        // can't overwrite a readout.
        if (!control_ && !getTimer(kReturnTag).isRunning()) rotate();
    } else if (isTick(message, kReturnTag)) {
        // This happens even if the control is still held; its next change brings the readout back.
        showCurrent();
    } else {
        return Control::receive(message);
    }
    return true;
}

void ControlInfo::setTextControl(ControlText* textControl) {
    textControl_ = textControl;
    if (!textControl) stopTimers();
}

void ControlInfo::setText(std::string_view text) {
    if (textControl_) textControl_->setText(text);
}

void ControlInfo::postMessage(const Radio* sender, std::string text, int priority) {
    if (priority >= 0 && priority < kPriorityCount) {
        const std::scoped_lock lock(linesMutex_);
        lines_[static_cast<std::size_t>(priority)].push_back({sender, std::move(text)});
    }
    linesChanged_ = true;
    requestUpdate();
}

void ControlInfo::removeMessages(const Radio* sender) {
    const std::scoped_lock lock(linesMutex_);
    for (std::vector<Line>& lines : lines_)
        std::erase_if(lines, [sender](const Line& line) { return line.sender == sender; });
    linesChanged_ = true;
    requestUpdate();
}

void ControlInfo::setControl(Control* control) {
    // Must run before control_ changes below, as it reads the old control.
    showReadout();  // A change that came with the release.
    tuneOut(controlParameter_);
    getTimer(kReturnTag).restart();
    controlParameter_ = control ? control->getParameter() : nullptr;
    // A control without a parameter has nothing to read out and counts as none.
    control_ = controlParameter_ ? control : nullptr;
    tuneIn(controlParameter_);
}

void ControlInfo::startRotation() {
    getTimer(kRotationTag).restart();
    showCurrent();
}

void ControlInfo::stopTimers() {
    getTimer(kRotationTag).stop();
    getTimer(kReturnTag).stop();
}

void ControlInfo::update() {
    Control::update();
    showReadout();
    // Comes after the readout, so a new message wins when both are pending.
    if (linesChanged_.exchange(false)) showCurrent();
}

void ControlInfo::showReadout() {
    if (!valueChanged_.exchange(false) || !control_) return;
    if (const std::string readout = control_->getTooltip(); !readout.empty()) setText(readout);
}

void ControlInfo::showCurrent() {
    // Works on a copy, so the lock isn't held while the text control is called.
    const Lines lines = copyLines();
    // Searches from priority 3 down to 0 for the first list that has a line; the newest is at its
    // back.
    const auto urgent = std::find_if(lines.rbegin(), lines.rend(), [](const auto& list) { return !list.empty(); });
    // With no messages left, the last text stays in view.
    if (urgent == lines.rend()) return;
    // Writing the same text again would send a ticker back to its start.
    if (textControl_ && textControl_->getText() != urgent->back().text) setText(urgent->back().text);
}

void ControlInfo::rotate() {
    {
        // The block releases the lock before showCurrent(), which takes it again; std::mutex can't
        // be locked twice by one thread.
        const std::scoped_lock lock(linesMutex_);
        std::vector<Line>& turns = lines_.front();
        const bool outranked =
            std::any_of(lines_.begin() + 1, lines_.end(), [](const auto& list) { return !list.empty(); });
        // The front line moves to the back, which is the one shown: A, B, C becomes B, C, A and
        // shows A. While a higher priority has a line, the order stays, so no turn is lost unseen.
        if (!outranked && !turns.empty()) std::rotate(turns.begin(), turns.begin() + 1, turns.end());
    }
    showCurrent();
}

ControlInfo::Lines ControlInfo::copyLines() const {
    const std::scoped_lock lock(linesMutex_);
    return lines_;
}

}  // namespace velk
